# make run: build and start zorbix in demo/ with the sample database.
# make test: build and run every test.
# make install PREFIX=DIR: install zorbix, recfield, their manual pages and documentation.
# make package: build/zorbix_X.Y.Z_ARCH.deb.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local

.PHONY: all deps build run test test-plain test-sanitize test-fuzz fuzz demo install package clean

all: build

deps:
	@bash scripts/bootstrap.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

demo: build
	@bash scripts/make_demo.sh $(BUILD)

run: demo
	@cd demo && exec ../$(BUILD)/src/app/zorbix

# Every test, then the whole suite again under AddressSanitizer and UBSan, then each fuzz
# target briefly on its seed corpus.
test: test-plain test-sanitize test-fuzz

test-plain: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize: deps
	@cmake -S . -B build-asan -DZORBIX_SANITIZE=ON -DZORBIX_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)

test-fuzz: deps
	@bash scripts/run_fuzz.sh 5 build-fuzz

fuzz: deps
	@bash scripts/run_fuzz.sh $(FUZZ_SECONDS) build-fuzz

# The prefix is set before building: the manual pages name the documentation folder.
install: deps
	@cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@cmake --install $(BUILD)

package: deps
	@cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) build-asan build-fuzz demo

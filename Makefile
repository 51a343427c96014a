# make run: build zorbix and recfield and start zorbix in demo/ with the sample database.
# make test: build everything and run every test (plain, then under sanitizers, then fuzzing).
# make install PREFIX=DIR: install zorbix, recfield, their manual pages and documentation.
# make package: build/zorbix_X.Y.Z_ARCH.deb, checked by lintian.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The end-to-end tests mostly wait for the terminal: twice as many run at once as compile.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 2 )))

FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local

.PHONY: all deps deps-test deps-package build build-all run test test-plain test-sanitize \
	test-fuzz fuzz demo demo-reset bench bench-terminal bench-startup bench-fields bench-repair \
	deps-bench install package clean

all: build

# What building and running need; the test tools are checked by the test targets only.
deps:
	@bash scripts/bootstrap.sh run

deps-test:
	@bash scripts/bootstrap.sh test

deps-package:
	@bash scripts/bootstrap.sh package

deps-bench:
	@bash scripts/bootstrap.sh bench

$(BUILD)/CMakeCache.txt:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

# Only the two programs, quietly: the log is shown when the build fails.
build: deps $(BUILD)/CMakeCache.txt
	@cmake -S . -B $(BUILD) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target zorbix recfield >$(BUILD)/make-build.log 2>&1 || \
		{ cat $(BUILD)/make-build.log; exit 1; }

build-all: deps-test $(BUILD)/CMakeCache.txt
	@cmake -S . -B $(BUILD) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

demo: build
	@bash scripts/make_demo.sh $(BUILD)

# Ctrl-C at the start-up choice is a way to end, not a failure: make stays quiet about its 130.
run: demo
	@cd demo && { ../$(BUILD)/src/app/zorbix || { status=$$?; [ $$status -eq 130 ] || exit $$status; }; }

# Every test, then the whole suite again under AddressSanitizer and UBSan (but the terminal
# matrix, which checks what the terminal shows, not memory: once is enough), then each fuzz
# target briefly on its seed corpus. The last lines count the tests and say why any skipped.
test: test-plain test-sanitize test-fuzz
	@python3 tests/support/skip_report.py $(BUILD) build-asan

test-plain: build-all
	@cd $(BUILD) && ctest --output-on-failure -j $(TEST_JOBS)

test-sanitize: deps-test
	@cmake -S . -B build-asan -DZORBIX_SANITIZE=ON -DZORBIX_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
		ctest --output-on-failure -j $(TEST_JOBS) -E 'Journeys/Matrix'


test-fuzz: deps-test
	@JOBS=$(JOBS) bash scripts/run_fuzz.sh 5 build-fuzz

fuzz: deps-test
	@JOBS=$(JOBS) bash scripts/run_fuzz.sh $(FUZZ_SECONDS) build-fuzz

# The prefix is set before building: the manual pages name the documentation folder.
install: build
	@cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target zorbix recfield >/dev/null
	@cmake --install $(BUILD)

package: deps-package build
	@cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target zorbix recfield >/dev/null
	@cd $(BUILD) && cpack -G DEB
	@lintian --fail-on error,warning $(BUILD)/zorbix_$$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$$/\1/p' \
		$(BUILD)/CPackConfig.cmake)_$$(dpkg --print-architecture).deb

# The terminal output against the fewest bytes possible, by the shared independent recorder.
bench-terminal: build
	@cmake --build $(BUILD) -j $(JOBS) --target zorbix_plain_ncurses >/dev/null
	@bash bench/terminal/bench_terminal.sh $(BUILD)

# Start-up time against dialog --form and recfield, and the editing sessions' peak RSS against
# 4 MiB (or a C++ program that only starts curses).
bench-startup: build deps-bench
	@cmake --build $(BUILD) -j $(JOBS) --target zorbix_curses_baseline zorbix_startup_bench >/dev/null
	@bash bench/startup/bench_startup.sh $(BUILD)

# The field list and the opening of a database at 11 and at 32,765 fields: times and memory.
bench-fields: build
	@bash bench/fields/bench_fields.sh $(BUILD)

# recfield repair of the largest database against making it: at most three times as long.
bench-repair: build
	@cmake --build $(BUILD) -j $(JOBS) --target zorbix_repair_bench >/dev/null
	@$(BUILD)/bench/zorbix_repair_bench

# Every goal measured by a benchmark run: the terminal output, start-up and memory, the field
# list, repair; then every goal again, each beside its figure, met or not.
bench: build deps-bench
	@bash -o pipefail -c '$(MAKE) --no-print-directory bench-terminal bench-startup bench-fields \
		bench-repair | tee $(BUILD)/bench.log'
	@echo; echo "Every goal of this run:"; grep -E ': (not )?met|: over in' $(BUILD)/bench.log

# Build output only: demo/ holds the user's designs and databases.
clean:
	rm -rf $(BUILD) build-asan build-fuzz

# A fresh demo/ with only the sample database: the user's work there is lost.
demo-reset: build
	rm -rf demo
	@bash scripts/make_demo.sh $(BUILD)

#include "index/index_manager.h"

// Placeholder until the index manager lands: every index reads as empty.
namespace zorbix {

struct IndexManager::State {
    std::string error;
};

IndexManager::IndexManager() : state_(new State) {}
IndexManager::~IndexManager() { delete state_; }
void IndexManager::IndexOpen(int, const std::string&) {}
void IndexManager::IndexCreate(int, const std::string&, int, const std::string&) {}
int IndexManager::IndexStatus(int) const { return 0; }
void IndexManager::IndexCommand(std::string&, int, std::string&, int16_t& record_number,
                                int16_t& node)
{
    record_number = 0;
    node = 0;
}
int IndexManager::ErrorFlag() const { return 0; }
const std::string& IndexManager::ErrorText() const { return state_->error; }
bool IndexManager::Corrupt() const { return false; }
void IndexManager::CloseAll() {}

} // namespace zorbix

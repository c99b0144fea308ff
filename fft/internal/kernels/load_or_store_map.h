// A process-wide map whose entries are only ever added. Lookups take no lock
// and allocate nothing; an insertion keeps the first value stored under a key
// and hands every caller that one.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace fft::kernels {

// A 64-bit mixer (the splitmix64 finaliser) for building key hashes.
constexpr uint64_t mixHash(uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Hash and Equal take the key and every probe type the caller looks up with
// (a string view for a string key, say); Key is constructible from a probe.
template <typename Key, typename Value, typename Hash, typename Equal = std::equal_to<>>
class LoadOrStoreMap {
 public:
  LoadOrStoreMap() = default;
  LoadOrStoreMap(const LoadOrStoreMap&) = delete;
  LoadOrStoreMap& operator=(const LoadOrStoreMap&) = delete;

  // The value stored under the probe's key, or nullptr. Any thread.
  template <typename Probe>
  const Value* Load(const Probe& probe) const {
    return find(table_.load(std::memory_order_acquire), probe);
  }

  // The value stored under the probe's key: an earlier one when there is
  // one (`fresh` is then dropped), else `fresh`, which is kept. Values never
  // move and live as long as the map.
  template <typename Probe>
  const Value& LoadOrStore(const Probe& probe, Value&& fresh) {
    if (const Value* v = Load(probe)) return *v;
    std::lock_guard lock(mu_);
    Table* t = table_.load(std::memory_order_relaxed);
    if (const Value* v = find(t, probe)) return *v;
    if (t == nullptr || 2 * (nodes_.size() + 1) > t->capacity) t = grow(t);
    nodes_.push_back(std::make_unique<Node>(Key(probe), std::move(fresh)));
    const Node* node = nodes_.back().get();
    place(*t, node);
    return node->value;
  }

  size_t Size() const {
    std::lock_guard lock(mu_);
    return nodes_.size();
  }

 private:
  struct Node {
    Node(Key k, Value v) : key(std::move(k)), value(std::move(v)) {}
    Key key;
    Value value;
  };
  // Open addressing with linear probing; a slot, once filled, never changes.
  struct Table {
    explicit Table(size_t c) : capacity(c), slots(new std::atomic<const Node*>[c]) {
      for (size_t i = 0; i < c; ++i) slots[i].store(nullptr, std::memory_order_relaxed);
    }
    size_t capacity;  // a power of two
    std::unique_ptr<std::atomic<const Node*>[]> slots;
  };

  template <typename Probe>
  static const Value* find(const Table* t, const Probe& probe) {
    if (t == nullptr) return nullptr;
    const size_t mask = t->capacity - 1;
    for (size_t i = Hash{}(probe) & mask;; i = (i + 1) & mask) {
      const Node* node = t->slots[i].load(std::memory_order_acquire);
      if (node == nullptr) return nullptr;
      if (Equal{}(node->key, probe)) return &node->value;
    }
  }

  static void place(Table& t, const Node* node) {
    const size_t mask = t.capacity - 1;
    size_t i = Hash{}(node->key) & mask;
    while (t.slots[i].load(std::memory_order_relaxed) != nullptr) i = (i + 1) & mask;
    t.slots[i].store(node, std::memory_order_release);
  }

  // A table of twice the capacity holding every node. Readers may still walk
  // the old one, so superseded tables are kept (their sizes are a geometric
  // series: at most the size of the newest again).
  Table* grow(const Table* old) {
    tables_.push_back(std::make_unique<Table>(old == nullptr ? 16 : 2 * old->capacity));
    Table* t = tables_.back().get();
    for (const auto& node : nodes_) place(*t, node.get());
    table_.store(t, std::memory_order_release);
    return t;
  }

  std::atomic<Table*> table_{nullptr};
  mutable std::mutex mu_;  // serialises writers
  std::vector<std::unique_ptr<Node>> nodes_;
  std::vector<std::unique_ptr<Table>> tables_;
};

}  // namespace fft::kernels

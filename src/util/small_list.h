#pragma once
// A list of plain values that keeps its first few in place and goes to the heap only beyond them. The
// calculation keeps one for what each formula read and one for the readers of each cell and lookup key:
// mostly a handful each, so that recalculating a sheet seldom allocates for them.

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <type_traits>

namespace lf {

template <class T, std::uint32_t N>
class SmallList {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
  static_assert(N > 0);

 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  SmallList() = default;
  SmallList(const SmallList& other) { Append(other.data(), other.size_); }
  SmallList(SmallList&& other) noexcept { Take(other); }
  SmallList& operator=(const SmallList& other) {
    if (this != &other) {
      size_ = 0;
      Append(other.data(), other.size_);
    }
    return *this;
  }
  SmallList& operator=(SmallList&& other) noexcept {
    if (this != &other) {
      Release();
      Take(other);
    }
    return *this;
  }
  ~SmallList() { Release(); }

  T* data() { return OnHeap() ? store_.heap : store_.local; }
  const T* data() const { return OnHeap() ? store_.heap : store_.local; }
  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t i) {
    assert(i < size_);
    return data()[i];
  }
  const T& operator[](std::size_t i) const {
    assert(i < size_);
    return data()[i];
  }
  const T& front() const {
    assert(size_ > 0);
    return data()[0];
  }
  T& back() {
    assert(size_ > 0);
    return data()[size_ - 1];
  }

  void push_back(const T& value) {
    const T copy = value;  // it may stand in the list itself, in room that Grow gives up
    if (size_ == capacity_) Grow(capacity_ * 2);
    data()[size_++] = copy;
  }
  void pop_back() {
    assert(size_ > 0);
    --size_;
  }
  void clear() { size_ = 0; }
  // Shrinks only: the first `n` values stay.
  void resize(std::size_t n) {
    assert(n <= size_);
    size_ = static_cast<std::uint32_t>(n);
  }
  void reserve(std::size_t n) {
    if (n > capacity_) Grow(static_cast<std::uint32_t>(n));
  }
  T* insert(T* at, const T& value) {
    assert(at >= begin() && at <= end());
    const std::size_t i = static_cast<std::size_t>(at - begin());
    const T copy = value;  // it may stand in the list itself
    if (size_ == capacity_) Grow(capacity_ * 2);
    T* place = begin() + i;
    std::copy_backward(place, end(), end() + 1);
    *place = copy;
    ++size_;
    return place;
  }
  T* erase(T* at) { return erase(at, at + 1); }
  T* erase(T* first, T* last) {
    assert(first >= begin() && first <= last && last <= end());
    std::copy(last, end(), first);
    size_ -= static_cast<std::uint32_t>(last - first);
    return first;
  }

  friend bool operator==(const SmallList& a, const SmallList& b) {
    return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
  }

 private:
  bool OnHeap() const { return capacity_ > N; }
  void Grow(std::uint32_t capacity) {
    T* heap = new T[capacity];
    std::copy(begin(), end(), heap);
    Release();
    store_.heap = heap;
    capacity_ = capacity;
  }
  void Append(const T* values, std::uint32_t count) {
    reserve(size_ + count);
    std::copy(values, values + count, data() + size_);
    size_ += count;
  }
  void Release() {
    if (OnHeap()) delete[] store_.heap;
    capacity_ = N;
  }
  // Takes the other's values and leaves it empty.
  void Take(SmallList& other) {
    size_ = other.size_;
    capacity_ = other.capacity_;
    if (other.OnHeap()) store_.heap = other.store_.heap;
    else std::copy(other.store_.local, other.store_.local + other.size_, store_.local);
    other.size_ = 0;
    other.capacity_ = N;
  }

  std::uint32_t size_ = 0, capacity_ = N;
  union Store {
    Store() {}
    T local[N];
    T* heap;
  } store_;
};

}  // namespace lf

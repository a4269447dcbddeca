#pragma once
/// Stack use of a call, for the tests that keep the large work of a solve off the threads'
/// stacks.
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace testutil {

/// Bytes of stack a call uses on a thread of its own: the thread runs on a stack filled with
/// a pattern, and the lowest byte that changed tells how deep it went (thread-local storage
/// at the top of that stack included).
template <class F>
std::size_t stack_depth(F f) {
  constexpr std::size_t size = 8u << 20;
  static std::vector<unsigned char> stack(size);
  std::fill(stack.begin(), stack.end(), 0xA5);
  pthread_attr_t a;
  pthread_attr_init(&a);
  pthread_attr_setstack(&a, stack.data(), size);
  pthread_t t;
  auto body = [](void* p) -> void* {
    (*static_cast<F*>(p))();
    return nullptr;
  };
  EXPECT_EQ(pthread_create(&t, &a, body, &f), 0);
  pthread_join(t, nullptr);
  pthread_attr_destroy(&a);
  std::size_t k = 0;
  while (k < size && stack[k] == 0xA5) ++k;
  return size - k;
}

}  // namespace testutil

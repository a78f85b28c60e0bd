// The spark steps of the fast forms, written once over the vectors of T: kSparks sparks per
// register F of [x, vx, y, vy] lanes, and Load, Store, Add, Multiply, And, Or, SparkLanes
// (the same four floats for every spark), SparkBits (the same, as bit patterns) and
// SpeedsOver ([vx, vx, vy, vy] of every spark).
#pragma once

#include <cstdint>

#include "zarerodi/engine/pass_kernels.h"

// Adding -0 leaves every value as it is (even -0), so the lanes that must not change can take
// part in the same add: [x, vx, y, vy] + [vx, -0, vy, -0].
template <typename T>
inline typename T::F SpeedsIntoPlace(typename T::F v) {
  return T::Or(T::And(T::SpeedsOver(v), T::SparkBits(~0u, 0, ~0u, 0)),
               T::SparkBits(0, 0x80000000u, 0, 0x80000000u));
}

template <typename T>
void MoveSparksWith(Spark* sparks, int32_t count) {
  float* p = &sparks[0].x;
  int32_t i = 0;
  for (; i + T::kSparks <= count; i += T::kSparks, p += 4 * T::kSparks) {
    const typename T::F v = T::Load(p);
    T::Store(p, T::Add(v, SpeedsIntoPlace<T>(v)));
  }
  kReferenceKernels.moveSparks(sparks + i, count - i);
}

template <typename T>
void MoveSparksInAirWith(Spark* sparks, int32_t count, float drag, float gravity) {
  const typename T::F drags = T::SparkLanes(1.0f, drag, 1.0f, drag);
  const typename T::F fall = T::SparkLanes(-0.0f, -0.0f, -0.0f, gravity);
  float* p = &sparks[0].x;
  int32_t i = 0;
  for (; i + T::kSparks <= count; i += T::kSparks, p += 4 * T::kSparks) {
    // [x, vx * drag, y, vy * drag + gravity], then the positions take the new speeds.
    const typename T::F v = T::Add(T::Multiply(T::Load(p), drags), fall);
    T::Store(p, T::Add(v, SpeedsIntoPlace<T>(v)));
  }
  kReferenceKernels.moveSparksInAir(sparks + i, count - i, drag, gravity);
}

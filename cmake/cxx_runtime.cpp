// Empty on purpose: it gives the static library, built from one merged
// object, C++ as its link language, so that programs in C link the C++
// runtime the library's code needs.

// Three backedges: the i8 one is set, the i16 one is never used, and the
// i32 one is used twice but never set.
test.plain_region attributes {test.backedges = [i8, i16, i32],
                              test.uses = array<i64: 1, 0, 2>,
                              test.set = array<i64: 0>} {
}

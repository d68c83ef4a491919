// Statements marked test.query ask whether they sit in procedural code.
test.non_procedural {
  test.source {test.query} : i1
  test.procedural {
    test.plain_region {
      test.source {test.query} : i1
    }
  }
}

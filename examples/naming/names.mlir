// Which name survives when two values merge.
%count = test.named {name = "count"} : i32
%next = test.source {"sv.namehint" = "count_next"} : i32
%temp = test.named {name = "_T_7"} : i32
%sum = test.source {"sv.namehint" = "_sum"} : i32
"demo.merge"(%count, %next) {test.choose} : (i32, i32) -> ()
"demo.merge"(%temp, %sum) {test.choose} : (i32, i32) -> ()
"demo.merge"(%sum, %next) {test.choose} : (i32, i32) -> ()

// Four-valued constants as a hardware dialect writes them: decimals, and "h"
// or "b" digits in which X and Z are whole digits.
%a = test.fvint_constant 255 : i8
%b = test.fvint_constant -3
%c = test.fvint_constant hXF
%d = test.fvint_constant hZZ00 : i16
%e = test.fvint_constant b10XZ : i4
%f = test.fvint_constant b0X : i8

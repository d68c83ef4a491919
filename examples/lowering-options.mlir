// A module whose lowering options are written by hand: out of order, with a
// repeated item, a default value and one misspelt name.
module attributes {korvi.loweringOptions = "emittedLineLength=120, noAlwaysComb,locationInfoStyle=none,noAlwaysComb,maximumNumberOfTermsPerExpression=256,emitWireInPort"} {
}

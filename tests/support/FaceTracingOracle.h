#pragma once
// The face tracing of the polygon assembly as its rule states it, the tests' oracle for
// CDPolyArray::JointShapes (core/section/FaceTracing.h): every step of every walk asks every
// piece for the next one, at the end of a path of all the points walked. It takes time growing
// with the cube of the pieces; the program's tracing must give its faces and use counts bit for
// bit.

#include <memory>
#include <vector>

#include "core/geometry/DPoint.h"
#include "core/geometry/DPolyArray.h"

namespace face_tracing_oracle {

// At the end q of a walk whose point before it is r, the piece other than current with an end
// that is the same point as q and that turns most to the left from the way in (the first of equal
// turns), and whether it is walked backward (from its last point); null when there is none or it
// bounds two faces already.
CDPoly* SearchNextShape(CDPolyArray& pieces, const CDPoly* current, const CDPoint& q,
                        const CDPoint& r, bool& backward);

// The pieces of the face the walk from start traces, start walked backward when asked: the walk
// takes SearchNextShape's piece at its end until its end is the same point as its start, through
// at most as many pieces as there are. Empty when start bounds two faces or has no points, or the
// walk finds no piece or does not close; a closed start is a face alone.
std::vector<CDPoly*> ListupJoinShapes(CDPolyArray& pieces, CDPoly* start, bool backward);

// The faces of the pieces: from each piece in order, forward and then backward, the walk's face
// (CDPolyArray::MakeJoinFromList) counts when its area is above 0 and at least minArea and its
// pieces bound no face counted before; its pieces then bound one face more and keep copies of
// their points, and the start's other way is not walked.
std::unique_ptr<CDPolyArray> JointShapes(CDPolyArray& pieces, double minArea);

}  // namespace face_tracing_oracle

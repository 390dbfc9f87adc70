// The physics world's constraint solver (private to engine/physics): Bullet's sequential impulse
// solver, with room for its work lists taken ahead. Left to itself it grows those lists the first
// time a step meets more moving bodies or contact points than any step before, which comes in
// play, when the first bodies land; room taken as the bodies come in keeps that out of play.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

class PhysicsSolver : public btSequentialImpulseConstraintSolver {
  public:
    // Makes sure a step that solves `bodies` moving bodies, each touching a few others, needs no
    // more room; the room doubles when it falls short, so bodies added one by one cost little.
    void MakeRoomFor(int bodies);

  private:
    int roomBodies = 0;
};

}  // namespace engine::detail

#include "engine/physics/PhysicsSolver.h"

#include <algorithm>

namespace engine::detail {

namespace {
// The contact points a moving body brings to a step: four manifolds of at most four points each,
// more than a tool of this game meets at once.
constexpr int ContactPointsPerBody = 4 * MANIFOLD_CACHE_SIZE;
}  // namespace

void PhysicsSolver::MakeRoomFor(int bodies) {
    if (bodies <= roomBodies) return;
    roomBodies = std::max(bodies, 2 * roomBodies);
    const int points = roomBodies * ContactPointsPerBody;
    // One more body than the moving ones: every static object a contact meets shares one fixed
    // body.
    m_tmpSolverBodyPool.reserve(roomBodies + 1);
    // A contact row and a friction row for each point, and the solving order of each kind.
    m_tmpSolverContactConstraintPool.reserve(points);
    m_tmpSolverContactFrictionConstraintPool.reserve(points);
    m_orderTmpConstraintPool.reserve(points);
    m_orderFrictionConstraintPool.reserve(points);
}

}  // namespace engine::detail

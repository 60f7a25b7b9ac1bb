#pragma once
// NavAgent: walks its object along the navigation mesh.
//
// The agent takes part while enabled on an active object. Disabled, it keeps its position and does
// not move, so tweens and reparenting may carry the object; enabled again, it snaps to the nearest
// navigable point and goes on toward the destination it had. Moving the object's transform while
// the agent is enabled warps the agent there.
// Remaining distance is the length of the current path, valid as soon as a destination is set.
#include "engine/Collision.h"
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace eng {

class NavAgent : public ComponentOf<NavAgent>, public AgentMarker {
public:
    float speed = 3.5f;            // units per second
    float acceleration = 8.0f;     // units per second²
    float angularSpeed = 360.0f;   // degrees per second the object turns toward its velocity
    float stoppingDistance = 0;    // units of remaining path at which it stands
    float radius = 0.4f;           // units
    float height = 2.0f;           // units
    int avoidancePriority = 50;    // 0..99, lower is more important (others give way)
    bool updateRotation = true;    // turn the object to face where it walks

    NavAgent() = default;
    NavAgent(const NavAgent& o);
    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Walks to the navigable point nearest `target`; false when there is no mesh or the agent is off.
    bool setDestination(Vec3 target);
    Vec3 destination() const { return destination_; }
    bool hasDestination() const { return hasDestination_; }
    // Units along the path still to go; 0 without a destination.
    float remainingDistance() const;
    bool hasPath() const;
    // Stands still and forgets the destination.
    void resetPath();
    // Places the agent (and its object) at the navigable point nearest `position`.
    void warp(Vec3 position);
    Vec3 velocity() const;
    bool onMesh() const { return id_ != 0; }

    void setSpeed(float unitsPerSecond);
    void setAcceleration(float unitsPerSecondSquared);
    void setStoppingDistance(float units);
    // Clamped to 0..99.
    void setAvoidancePriority(int priority);

private:
    friend class NavSystem;
    void pushParams();
    int id_ = 0;
    Vec3 destination_{0};
    bool hasDestination_ = false;
    Vec3 placed_{0};  // where the system last put the object; a difference means someone moved it
    bool unmoved_ = false;  // this frame the object was exactly at placed_ (placing it there again is a no-op)
};

}  // namespace eng

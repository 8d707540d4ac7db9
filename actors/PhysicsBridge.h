#pragma once
// The two things the actors need from the physics layer, kept in one place: the object on
// the other side of a trigger contact, and an object's own box collider. Everything else
// about a contact (tags, names, components) is read from that object.

namespace engine {
class Collider2D;
class Component;
class GameObject;
} // namespace engine

/// The object that carries `other`, the collider that touched one of the actor's triggers.
engine::GameObject& contactObject(engine::Collider2D& other);

/// The first live BoxCollider2D of `object` (as a component, so that switching it off needs
/// nothing of the physics headers), or nullptr when it has none.
engine::Component* findBoxCollider(engine::GameObject& object);

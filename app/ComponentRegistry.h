#pragma once
// Every component kind that layouts can name, and what the app prepares
// before each scene (the stored language).

namespace rt {
class ComponentRegistry;
}

void RegisterComponents(rt::ComponentRegistry& registry);

#pragma once
// Every component kind that layouts can name.

namespace rt {
class ComponentRegistry;
}

void RegisterComponents(rt::ComponentRegistry& registry);

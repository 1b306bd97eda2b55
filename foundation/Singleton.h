#pragma once
// A component kind that exists once per process: created on first use on an
// object of its own that survives scene switches.

#include <mutex>
#include <string>
#include <typeinfo>

#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"

template <class T>
class Singleton : public rt::Component {
  public:
    // The one T; null (with a warning) once the app is quitting.
    static T* Instance(rt::Runtime& runtime) {
        if (m_ShuttingDown) {
            runtime.log().Warning("[Singleton] Instance '" + TypeName() +
                                  "' already destroyed. Returning null.");
            return nullptr;
        }
        std::lock_guard<std::mutex> lock(m_Lock);
        // A kept instance of another runtime (an earlier app in the same
        // process, or a test's second one) is not this runtime's.
        if (!m_Instance || &m_Instance->runtime() != &runtime) {
            if (T* existing = runtime.tree().FindObjectOfType<T>(true)) {
                m_Instance = existing->template ref<T>();
            } else {
                rt::SceneObject* object = runtime.tree().CreateObject(TypeName() + " (Singleton)");
                T* created = object->AddComponent<T>();
                object->DontDestroyOnLoad();
                m_Instance = created->template ref<T>();
            }
        }
        return m_Instance.get();
    }
    static bool ShuttingDown() { return m_ShuttingDown; }

    void OnApplicationQuit() override { m_ShuttingDown = true; }

  protected:
    // The type's name as the log writes it.
    static std::string TypeName() { return T::kTypeName; }

  private:
    static inline bool m_ShuttingDown = false;
    static inline std::mutex m_Lock;
    static inline rt::Ref<T> m_Instance;
};

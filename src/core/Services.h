#pragma once
// The services: what one subsystem offers the others, one interface each
// (core/services/). The interface's own bodies are its default: they do
// nothing visible, answer what an absent subsystem answers, and say once in
// app.log that the subsystem is absent. installAllSeams() registers the real
// implementations, each once; a second registration of a service is a fault
// of the program and raises. Tests put their own implementation in for their
// duration (testsupport::ScopedService).
#include <QString>
#include <QStringList>

namespace services {

// Says once per service in app.log that the service's subsystem is absent.
void absent(const char* service);

[[noreturn]] void raiseSecondRegistration(const char* service);

namespace detail {
struct Entry {
    const char* name;
    bool (*isDefault)();
};
// Every service, in the order of the subsystems.
const Entry* entries(int& count);
} // namespace detail

template <class I> class Slot {
  public:
    static I& get() {
        if (override_) return *override_;
        return installed_ ? *installed_ : fallback();
    }
    // The program's one registration of the service.
    static void install(I& impl) {
        if (installed_) raiseSecondRegistration(I::serviceName);
        installed_ = &impl;
    }
    // A test's implementation in front of the registered one (nullptr: none);
    // returns the one it replaces.
    static I* exchange(I* impl) {
        I* was = override_;
        override_ = impl;
        return was;
    }
    static bool isDefault() { return !override_ && !installed_; }

  private:
    static I& fallback() {
        static I d;
        return d;
    }
    static inline I* installed_ = nullptr;
    static inline I* override_ = nullptr;
};

// The service I: the registered implementation, else its default.
template <class I> I& get() {
    return Slot<I>::get();
}

template <class I> void install(I& impl) {
    Slot<I>::install(impl);
}

// The names of the services that are still their defaults.
QStringList defaults();

} // namespace services

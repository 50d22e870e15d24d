#pragma once
// The services: what one subsystem offers the others, one abstract interface
// each (core/services/), so that an implementation lacking a method does not
// compile. Beside each interface, I::Absent answers what the console answers
// while the subsystem is absent: before installAllSeams() and in tests that
// start below the windows. installAllSeams() registers the real
// implementations, each once; a second registration of a service is a fault
// of the program and raises. Tests put their own implementation in for their
// duration (testsupport::ScopedService), usually one derived from I::Absent.
#include <QString>
#include <QStringList>

namespace services {

[[noreturn]] void raiseSecondRegistration(const char* service);

namespace detail {
struct Entry {
    const char* name;
    // The service answers through its Absent implementation (or one derived
    // from it, as a test's).
    bool (*isAbsent)();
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
    static bool isAbsent() { return dynamic_cast<typename I::Absent*>(&get()) != nullptr; }

  private:
    static I& fallback() {
        static typename I::Absent d;
        return d;
    }
    static inline I* installed_ = nullptr;
    static inline I* override_ = nullptr;
};

// The service I: a test's, else the registered implementation, else its Absent one.
template <class I> I& get() {
    return Slot<I>::get();
}

template <class I> void install(I& impl) {
    Slot<I>::install(impl);
}

// The names of the services answered by their Absent implementations.
QStringList absentServices();

} // namespace services

#pragma once
// Where a thread spends its processor time, by sampling: a timer on the thread's own processor
// time interrupts it every period and, while counting is on, keeps the call stack it stopped.
// Afterwards each stack is told as inside a library or not by the file names of the libraries
// its frames lie in. A share of samples is never below zero nor above one, whatever the load.
#include <dlfcn.h>
#include <execinfo.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <unordered_map>
#include <vector>

class MuestreoHilo
{
public:
    // Samples the calling thread every `periodo` of its processor time (the system's clock tick
    // at the finest).
    explicit MuestreoHilo(std::chrono::microseconds periodo) : marcos_(kMaximo * kProfundidad), profundidad_(kMaximo)
    {
        void *primero[1];
        backtrace(primero, 1); // loads the unwinder now, never inside the signal
        activo() = this;
        struct sigaction accion {};
        accion.sa_sigaction = &MuestreoHilo::alSenal;
        accion.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&accion.sa_mask);
        sigaction(SIGPROF, &accion, &anterior_);
        sigevent aviso{};
        aviso.sigev_notify = SIGEV_THREAD_ID;
        aviso.sigev_signo = SIGPROF;
        aviso._sigev_un._tid = pid_t(syscall(SYS_gettid));
        if (timer_create(CLOCK_THREAD_CPUTIME_ID, &aviso, &reloj_) != 0)
            return;
        creado_ = true;
        const long ns = long(std::chrono::nanoseconds(periodo).count());
        itimerspec cada{{ns / 1000000000, ns % 1000000000}, {ns / 1000000000, ns % 1000000000}};
        timer_settime(reloj_, 0, &cada, nullptr);
    }
    ~MuestreoHilo()
    {
        if (creado_)
            timer_delete(reloj_);
        sigaction(SIGPROF, &anterior_, nullptr);
        activo() = nullptr;
    }
    MuestreoHilo(const MuestreoHilo &) = delete;
    MuestreoHilo &operator=(const MuestreoHilo &) = delete;

    bool funciona() const { return creado_; }
    // Only the samples taken while counting are kept; the timer runs all along, so that every
    // moment of the thread's processor time is as likely to be sampled.
    void contar(bool si) { contando_ = si; }
    int muestras() const { return muestras_; }
    // The processor time the thread spent keeping the samples taken while counting, in seconds.
    double enMuestras() const { return double(enMuestras_) * 1e-9; }

    // The share of the samples whose stack passes through a library whose file name holds one
    // of `nombres`: work done inside it or in what it calls.
    double parteEn(std::initializer_list<const char *> nombres) const
    {
        if (muestras_ == 0)
            return 0;
        std::unordered_map<void *, bool> dentro;
        auto en = [&](void *pc) {
            const auto it = dentro.find(pc);
            if (it != dentro.end())
                return it->second;
            Dl_info info{};
            bool si = false;
            if (dladdr(pc, &info) != 0 && info.dli_fname)
                for (const char *nombre : nombres)
                    si = si || std::strstr(info.dli_fname, nombre) != nullptr;
            dentro.emplace(pc, si);
            return si;
        };
        int adentro = 0;
        for (int m = 0; m < muestras_; ++m) {
            for (int f = 0; f < profundidad_[size_t(m)]; ++f) {
                if (en(marcos_[size_t(m) * kProfundidad + size_t(f)])) {
                    ++adentro;
                    break;
                }
            }
        }
        return double(adentro) / muestras_;
    }

private:
    static constexpr int kMaximo = 100000;
    static constexpr int kProfundidad = 48;

    static MuestreoHilo *&activo()
    {
        static MuestreoHilo *muestreo = nullptr;
        return muestreo;
    }
    static long long ahora()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return (long long)(t.tv_sec) * 1000000000 + t.tv_nsec;
    }
    static void alSenal(int, siginfo_t *, void *)
    {
        MuestreoHilo *m = activo();
        if (!m || !m->contando_ || m->muestras_ >= kMaximo)
            return;
        const int error = errno;
        const long long desde = ahora();
        const int n = m->muestras_;
        m->profundidad_[size_t(n)] = backtrace(&m->marcos_[size_t(n) * kProfundidad], kProfundidad);
        m->muestras_ = n + 1;
        m->enMuestras_ = m->enMuestras_ + (ahora() - desde);
        errno = error;
    }

    std::vector<void *> marcos_;
    std::vector<int> profundidad_;
    volatile sig_atomic_t contando_ = 0;
    volatile int muestras_ = 0;
    volatile long long enMuestras_ = 0;
    timer_t reloj_{};
    bool creado_ = false;
    struct sigaction anterior_ {};
};

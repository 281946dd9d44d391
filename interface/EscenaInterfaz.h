#pragma once
// The cut-scene side of the in-game interface: it passes the lock, the hiding, the cinemascope
// bands, the mission title and the subtitle on to the interface's screens, keeps the interrupt
// handle, and owns the voice-over queue and the synchronisation of the voices with the camera's
// orders. Everything a script can wait on advances in Paso, once per world tick, so a wait
// resumes at the same world tick on every peer and in a replay. Without an interface there is
// nothing to show: the bands count as in and a title has played at once.
#include <cstdint>
#include <string>

#include "interface/ColaLocuciones.h"
#include "interface/EsperaSecuencia.h"
#include "world/IEscenaInterfaz.h"

class CCamara;
class CEntornoScript;
class CInterfazJuego;
class CMundo;

// How the voice-overs sound: the game's sound manager plays them.
class ISonidosLocucion {
public:
    virtual ~ISonidosLocucion() = default;
    // Plays the sound definition of the four-character code at full volume: false when there is
    // none; else its handle and its length in milliseconds.
    virtual bool Tocar(const char* codigo, int32_t* sonido, int32_t* milisegundos) = 0;
    virtual void Parar(int32_t sonido) = 0;
};

class CEscenaInterfaz : public IEscenaInterfaz, private IServiciosLocucion {
public:
    // The camera the synchronisation holds the voices with (its world's script gives the
    // handles) and the voices' sounds (null: silent lines that last their own length).
    void Init(CCamara* camara, ISonidosLocucion* sonidos);
    // The interface whose screens show the scene (null: none).
    void PonerInterfaz(CInterfazJuego* nueva) { interfaz = nueva; }

    // --- IEscenaInterfaz ---
    void BloquearInterfaz(bool bloquear) override;
    void OcultarInterfaz(bool ocultar) override;
    void ActivarCinemascope(bool activar) override;
    void ActivarPresentacion(bool mostrar, const char* texto1, const char* texto2,
                             CHandleBool* handle) override;
    void PonerHandleInterrupcion(CHandleBool* handle) override;
    void AnyadirLocucion(const char* sonido, const char* texto, uint32_t milisegundos,
                         int32_t ancho, int32_t alto) override;
    void VaciarLocuciones() override { locuciones.Vaciar(); }
    void AnyadirPuntoSincronia() override { espera.AnyadirPuntoSincronia(); }
    void PonerHandleEsperaSincronizacion(CHandleBool* handle) override {
        espera.PonerHandle(handle);
    }

    // Where the handles are looked up; without one, the camera's world's mission script.
    void PonerEntornoScript(CEntornoScript* entorno);

    // One world tick: the bands and the title, the voice-overs, then the synchronisation.
    void Paso();
    // The Escape key: the interrupt handle becomes true.
    void Interrumpir();

    bool EstaBloqueada() const;
    bool EstaOculta() const;
    bool CinemascopeActivo() const;
    bool TituloMostrado() const;
    // The subtitle shown; empty for none.
    const std::string& DarSubtitulo() const { return subtitulo; }
    int32_t DarAnchoSubtitulo() const { return anchoSubtitulo; }
    int32_t DarAltoSubtitulo() const { return altoSubtitulo; }
    const CColaLocuciones& DarLocuciones() const { return locuciones; }
    const CEsperaSecuencia& DarEspera() const { return espera; }
    // The saved game carries both inside the interface's block.
    CColaLocuciones& DarLocuciones() { return locuciones; }
    CEsperaSecuencia& DarEspera() { return espera; }

private:
    // --- IServiciosLocucion ---
    void PonerSubtitulo(const char* texto, int32_t ancho, int32_t alto) override;
    bool CinemascopeCompleto() const override;
    bool TocarLocucion(const char* codigo, int32_t* sonido, int32_t* milisegundos) override;
    void PararSonido(int32_t sonido) override;

    // The handle of that number the script still holds, set to the value.
    void PonerHandle(int32_t numero, bool valor) const;
    CMundo* DarMundo() const;

    CCamara* camara = nullptr;
    ISonidosLocucion* sonidos = nullptr;
    CEntornoScript* entornoScript = nullptr;
    CInterfazJuego* interfaz = nullptr;
    int32_t handleInterrupcion = -1;
    std::string subtitulo;
    int32_t anchoSubtitulo = 0;
    int32_t altoSubtitulo = 0;
    CColaLocuciones locuciones;
    CEsperaSecuencia espera;
};

#pragma once
// The cut-scene side of the in-game interface until its screens land: it keeps whether the
// interface is locked or hidden, steps the cinemascope bands, shows the mission title (which
// plays at once), keeps the subtitle's text and the interrupt handle, and owns the voice-over
// queue and the synchronisation of the voices with the camera's orders. Everything a script can
// wait on advances in Paso, once per world tick, so a wait resumes at the same world tick on
// every peer and in a replay. Nothing here is drawn or saved yet.
#include <cstdint>
#include <list>
#include <string>

#include "interface/Cinemascope.h"
#include "interface/ColaLocuciones.h"
#include "interface/EsperaSecuencia.h"
#include "world/IEscenaInterfaz.h"

class CCamara;
class CEntornoScript;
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

    // --- IEscenaInterfaz ---
    void BloquearInterfaz(bool bloquear) override { bloqueada = bloquear; }
    void OcultarInterfaz(bool ocultar) override { oculta = ocultar; }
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

    // One world tick: the bands, the title, the voice-overs, then the synchronisation.
    void Paso();
    // The Escape key: the interrupt handle becomes true.
    void Interrumpir();

    bool EstaBloqueada() const { return bloqueada; }
    bool EstaOculta() const { return oculta; }
    bool CinemascopeActivo() const { return cinemascope; }
    // The bands on screen, the oldest first.
    const std::list<CCinemascope>& DarBandas() const { return bandas; }
    bool TituloMostrado() const { return titulo; }
    const std::string& DarTextoTitulo(int indice) const { return textosTitulo[indice & 1]; }
    // The subtitle shown; empty for none.
    const std::string& DarSubtitulo() const { return subtitulo; }
    int32_t DarAnchoSubtitulo() const { return anchoSubtitulo; }
    int32_t DarAltoSubtitulo() const { return altoSubtitulo; }
    const CColaLocuciones& DarLocuciones() const { return locuciones; }
    const CEsperaSecuencia& DarEspera() const { return espera; }

private:
    // --- IServiciosLocucion ---
    void PonerSubtitulo(const char* texto, int32_t ancho, int32_t alto) override;
    bool CinemascopeCompleto() const override;
    bool TocarLocucion(const char* codigo, int32_t* sonido, int32_t* milisegundos) override;
    void PararSonido(int32_t sonido) override;

    void PasoBandas();
    void PasoTitulo();
    // The handle of that number the script still holds, set to the value.
    void PonerHandle(int32_t numero, bool valor) const;
    CMundo* DarMundo() const;

    CCamara* camara = nullptr;
    ISonidosLocucion* sonidos = nullptr;
    CEntornoScript* entornoScript = nullptr;
    bool bloqueada = false;
    bool oculta = false;
    bool cinemascope = false;
    // The interface was hidden when the bands came in, so it stays hidden after them.
    bool ocultaAntesCine = false;
    std::list<CCinemascope> bandas;
    bool titulo = false;
    std::string textosTitulo[2];
    int32_t handleTitulo = -1;
    int32_t handleInterrupcion = -1;
    std::string subtitulo;
    int32_t anchoSubtitulo = 0;
    int32_t altoSubtitulo = 0;
    CColaLocuciones locuciones;
    CEsperaSecuencia espera;
};

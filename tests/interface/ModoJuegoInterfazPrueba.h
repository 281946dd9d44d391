/*
 * Takes the place of the game mode, the data root and the shell while a test drives the interface.
 * The game mode turns the actions it records into short texts in one list, in call order, and
 * answers queries from public fields that the test may change between calls. The other two work by
 * lifetime: the constructor installs something global and the destructor undoes it, so they must
 * be alive before the code that relies on them runs. The data root goes back to its earlier value,
 * but the shell goes back to none, so only one shell should live at a time.
 */
#pragma once
// A game mode for the interface's tests: it writes down what the interface and the menus ask of
// the game, and answers with the fields the test sets.
#include <string>
#include <vector>

#include "interface/ModoJuegoInterfaz.h"
#include "orders/Aleatorio.h"

class CModoJuegoInterfazPrueba : public IModoJuegoInterfaz {
public:
    int32_t AbrirMenuJuego(const char* nombre) override {
        // A null name is written as "-", since a null pointer cannot be appended to a string; the
        // entry is then "abrir -".
        llamadas.push_back(std::string("abrir ") + (nombre != nullptr ? nombre : "-"));
        return 0;
    }
    void PedirVolverAlJuego() override { llamadas.push_back("volver"); }
    bool HayMundoCargado() const override { return mundoCargado; }
    bool DarVictoria() const override { return victoria; }
    int32_t FinalizarPartida(bool gano, bool volverMenus) override {
        // A win that returns to the menus gives "finalizar victoria menus"; a defeat that does not
        // gives "finalizar derrota".
        llamadas.push_back(std::string("finalizar ") + (gano ? "victoria" : "derrota") +
                           (volverMenus ? " menus" : ""));
        return 0;
    }
    void ReiniciarPartida() override { llamadas.push_back("reiniciar"); }
    void ConfirmarSalida() override { llamadas.push_back("salir"); }

    uint32_t DarFlagsDepuracion() const override { return depuracion; }
    ICamara* DarCamara() override { return nullptr; }
    IInterfazJuego* DarInterfaz() override { return interfaz; }
    void ReiniciarTemporizacion() override {}
    CMundo* DarMundoJuego() override { return mundo; }
    CRenderContext* DarContextoRender() override { return contexto; }
    uint32_t DarFlagsModo() const override { return flagsModo; }
    // Replaces the whole word and leaves no entry in the list; a test reads the result from the
    // field.
    void PonerFlagsModo(uint32_t flags) override { flagsModo = flags; }
    bool HayPartidaRed() const override { return partidaRed; }
    CGestorSuperficies* DarGestorSuperficies() override { return superficies; }
    void PonerFlagsDepuracion(uint32_t flags) override { depuracion = flags; }
    bool MisionTerminada() const override { return terminada; }
    bool ReproduciendoSecuencia() const override { return reproduciendo; }
    int32_t PonerPeticion(int32_t tipo, const char* nombre, int32_t valor) override {
        // Type 3 with no name and value 7 gives "peticion 3 - 7".
        llamadas.push_back("peticion " + std::to_string(tipo) + " " +
                           (nombre != nullptr ? nombre : "-") + " " + std::to_string(valor));
        return 0;
    }
    // Whether the game generator was frozen as the mission started.
    int32_t IniciarMisionJuego() override {
        llamadas.push_back(EstaAleatorioCongelado() ? "mision congelada" : "mision");
        return 0;
    }

    // Nothing here empties the list, so a test that compares it whole must clear what earlier
    // steps added.
    std::vector<std::string> llamadas;
    bool victoria = false;
    bool mundoCargado = true;
    bool partidaRed = false;
    bool terminada = false;
    bool reproduciendo = false;
    uint32_t depuracion = 0;
    uint32_t flagsModo = 0;
    // The pointers are borrowed: the test keeps the objects alive and frees them.
    IInterfazJuego* interfaz = nullptr;
    CMundo* mundo = nullptr;
    CRenderContext* contexto = nullptr;
    CGestorSuperficies* superficies = nullptr;
};

#include "base/SistemaFicheros.h"
#include "tests/CarpetasPrueba.h"

// The sample data tree as the data root while it lives (the in-game layouts are read from it).
class CRaizDatosJuego {
public:
    CRaizDatosJuego() {
        const char* raiz = DarRaizDatos();
        // A string cannot be built from a null pointer, hence the check; the copy is taken before
        // the root changes.
        anterior = raiz != nullptr ? raiz : "";
        PonerRaizDatos(VARNHOLT_DATA);
    }
    ~CRaizDatosJuego() { PonerRaizDatos(anterior.c_str()); }
    // A copy's destructor would set the old root back while the first object still needs the
    // sample tree.
    CRaizDatosJuego(const CRaizDatosJuego&) = delete;
    CRaizDatosJuego& operator=(const CRaizDatosJuego&) = delete;

private:
    std::string anterior;
};

#include "frontend/ServiciosShell.h"

// The shell as a test sets it: a window, a pointer, a game clock; plugged in while it lives.
class CServiciosShellPrueba : public IServiciosShell {
public:
    // The fields already have their initial values here, so the shell can answer as soon as it is
    // plugged in.
    CServiciosShellPrueba() { PonerServiciosShell(this); }
    ~CServiciosShellPrueba() override { PonerServiciosShell(nullptr); }
    // A copy would unplug the shell on its destruction although the first object was still in use.
    CServiciosShellPrueba(const CServiciosShellPrueba&) = delete;
    CServiciosShellPrueba& operator=(const CServiciosShellPrueba&) = delete;

    int32_t DarAnchoVentana() const override { return ancho; }
    int32_t DarAltoVentana() const override { return alto; }
    bool EnVentana() const override { return enVentana; }
    bool AplicacionActiva() const override { return activa; }
    void DarPosicionCursor(int32_t* x, int32_t* y) const override {
        *x = ratonX;
        *y = ratonY;
    }
    uint32_t DarTiempoJuego() const override { return tiempo; }
    uint32_t DarTiempoFrame() const override { return tiempoFrame; }
    void PonerPausaSonido(bool pausa) override { pausaSonido = pausa; }
    void PonerReactivada() override { reactivada = true; }

    int32_t ancho = 1024;
    int32_t alto = 768;
    bool enVentana = false;
    bool activa = true;
    int32_t ratonX = 500;
    int32_t ratonY = 300;
    // Both times stand still until the test moves them.
    uint32_t tiempo = 0;
    uint32_t tiempoFrame = 0;
    bool pausaSonido = false;
    // Once set it stays set; a test that expects a second call must lower it first.
    bool reactivada = false;
};

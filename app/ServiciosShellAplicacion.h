#pragma once
// The shell's answers to what the interface and the menus ask of it (see IServiciosShell): the
// main window, the program's timer and main loop, the player colours and the game sound, the mode
// switches, the display mode, videos and the player profiles.
#include "frontend/ServiciosShell.h"

class CServiciosShellAplicacion final : public IServiciosShell {
public:
    int32_t DarAnchoVentana() const override;
    int32_t DarAltoVentana() const override;
    bool EnVentana() const override;
    bool AplicacionActiva() const override;
    uint32_t DarOpciones() const override;
    void DarPosicionCursor(int32_t* x, int32_t* y) const override;
    bool MoverCursor(int32_t x, int32_t y) override;
    uint32_t DarTiempoJuego() const override;
    uint32_t DarTiempoFrame() const override;
    void PonerLimitesPasos(int32_t inferior, int32_t superior) override;
    uint32_t DarColorJugador(int32_t indice) const override;
    void PonerReactivada() override { reactivada = true; }
    void PonerPausaSonido(bool pausa) override;

    void CambiarModoAplicacion(int32_t tipo) override;
    void PonerDescartarRetraso(bool descartar) override;
    void SalirAplicacion() override;
    bool PonerResolucion(int32_t ancho, int32_t alto, bool pantallaCompleta, bool cambiarModo,
                         int32_t bpp) override;
    void ProcesarMensajesModo() override;
    void PonerReceptorVentana(CReceptorEventos* receptor) override;
    void ReproducirVideos(const char* const* ficheros, int32_t numFicheros) override;
    void DispositivoPerdido() override;

    // Profiles (ServiciosShellAplicacionPerfiles.cpp).
    const char* DarNombrePerfil() const override;
    [[nodiscard]] int32_t UsarPerfil(const char16_t* nombreJugador) override;
    [[nodiscard]] int32_t LeerPerfil(const char* nombre, CConfiguracion* destino) override;
    [[nodiscard]] int32_t CrearPerfil(const char16_t* nombreJugador) override;
    [[nodiscard]] int32_t BorrarPerfil(const char16_t* nombreJugador) override;

    void PonerDuracionPaso(int32_t milisegundos) override;

    // Options and browsers (ServiciosShellAplicacionOpciones.cpp).
    [[nodiscard]] int32_t GuardarPerfil() override;
    bool SonidoIniciado() const override;
    void AplicarOpcionesSonido() override;
    [[nodiscard]] int32_t ListarDispositivosSonido(std::vector<TDispositivoSonido>* lista) override;
    void ProtegerTeclasEspeciales(bool proteger) override;
    uint32_t DarOpcionesGraficasDetectadas() const override;
    uint32_t DarFlagsD3DDetectados() const override;
    bool HayJuego() const override;
    void PonerPeticionJuego(int32_t tipo, const char* fichero, int32_t valor) override;
    void AplicarFlagsMotor(uint32_t cambiados) override;
    void PedirCargarPartida(const char* ruta) override;
    void PedirReproducirSecuencia(const char* ruta) override;
    void PedirReproducirSecuenciaAlt(const char* ruta) override;

    // Whether the program came back to the front since the last call; the flag is dropped.
    bool TomarReactivacion();

private:
    bool reactivada = false;
};

// The shell's one instance, plugged in by the application start.
CServiciosShellAplicacion* DarServiciosShellAplicacion();

#pragma once
// The game mode: runs one game. Until the game lands it holds the request it is given, plays the
// mission the command line named from its first step (in place of the interface's start key),
// and draws an empty frame through its render context with the cursor over it. Until the in-game
// interface lands it also sets the game's cursors as the interface will, and it loads the font
// of its overlays.
#include <cstdint>
#include <memory>

#include "app/ModoAplicacion.h"
#include "render/text/Fuente.h"
#include "render/textures/LectorImagenes.h"

class CFrameVacio;
class CPartidaMision;

class CModoAplicacionJuego : public CModoAplicacion {
public:
    static constexpr int kLongNombrePeticion = 256;
    static constexpr const char* kFicheroFuente = "Fonts\\Arial_20.fnb";
    static constexpr const char* kFicheroCursores = "Def\\CursoresJuego.dat";
    static constexpr const char* kCursorJuego = "ICONO_DEFECTO";

    CModoAplicacionJuego();
    ~CModoAplicacionJuego() override;

    [[nodiscard]] int32_t Init(int32_t argumento) override;
    bool End() override;
    bool Actualizar(uint32_t tiempo) override;
    void Render() override;

    // Stores a request for the next logic step, replacing one not yet carried out; returns the
    // bytes of the name copied.
    int32_t PonerPeticion(int32_t tipo, const char* nombre, int32_t valor);
    int32_t DarTipoPeticion() const { return tipoPeticion_; }
    int32_t DarValorPeticion() const { return valorPeticion_; }
    const char* DarNombrePeticion() const { return nombrePeticion_; }
    // Starts the mission of the settings at the next logic step.
    void IniciarMision();
    bool MisionPedida() const { return misionPedida_; }
    // The command line named the mission: it is played without waiting for the interface.
    void PonerMisionNombrada(bool nombrada) { misionNombrada_ = nombrada; }
    int32_t DarPasos() const { return pasos_; }
    uint32_t DarFlagsDebug() const { return flagsDebug_; }
    void PonerFlagsDebug(uint32_t flags) { flagsDebug_ = flags; }
    const CFrameVacio& DarFrame() const { return *frame_; }
    // The font of the overlays; not initialised when it could not be loaded.
    const CFuente& DarFuente() const { return fuente_; }
    CPartidaMision& DarPartida() { return *partida_; }

private:
    void CargarFuente();
    void IniciarCursores();
    void EmpezarMisionPedida();

    int32_t tipoPeticion_ = 0;
    int32_t valorPeticion_ = 0;
    char nombrePeticion_[kLongNombrePeticion] = "";
    bool misionPedida_ = false;
    bool misionNombrada_ = false;
    int32_t pasos_ = 0;
    uint32_t flagsDebug_ = 0;
    std::unique_ptr<CFrameVacio> frame_;
    CFuente fuente_;
    CLectorImagenes lectorCursores_;
    std::unique_ptr<CPartidaMision> partida_;
};

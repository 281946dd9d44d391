#pragma once
// What every application mode is to the shell: it always drives exactly one current mode (the
// front-end menus or a game) through these operations. The front-end's menu mode and the shell's
// game mode both derive from it, so it sits here, below the shell that creates, switches and drives
// the modes (app/ModoAplicacion.h).
#include <cstdint>

class CGestorSuperficies;

class CModoAplicacion {
public:
    CModoAplicacion() = default;
    // Destruction ends the mode.
    virtual ~CModoAplicacion();
    CModoAplicacion(const CModoAplicacion&) = delete;
    CModoAplicacion& operator=(const CModoAplicacion&) = delete;

    // Ends the mode, then starts it; 0 on success.
    [[nodiscard]] virtual int32_t Init(int32_t argumento);
    // Clears the active flag; returns whether it was set.
    virtual bool End();
    // One logic step at the given time stamp; true when the step counts for the step fraction.
    virtual bool Actualizar(uint32_t tiempo);
    // One 66 ms tick at the given time stamp.
    virtual void ActualizarTick(uint32_t tiempo);
    // The elapsed fraction (0..1) of the logic step and of the tick, before each render.
    virtual void Interpolar(float fraccion);
    virtual void InterpolarTick(float fraccion);
    virtual void Render();
    // Pumps the window messages; true when the quit message came.
    virtual bool ProcesarMensajes();
    // Whether the application may quit when its window is closed: not while the system key
    // combinations are locked.
    virtual bool PeticionCerrar();
    // The step backlog is dropped: the step clock jumps to now.
    virtual void DescartarRetraso(uint32_t* relojPasos, const uint32_t* ahora);
    virtual CGestorSuperficies* DarGestorSuperficies();
    // Called by the loading screen at every progress step.
    virtual void AvisoCarga();
    // Clears the settings' profile-independent flag.
    virtual void ReiniciarIndicadorPerfil(int32_t valor);

    bool EstaActivo() const { return activo_; }

    // The two settings of the shell that the behaviour above reads and clears: the lock of the
    // system key combinations and the profile-independent flag. The shell binds them when it makes
    // the mode current; unbound, a close is allowed and there is no flag to clear.
    void VincularAjustes(const bool* teclasProtegidas, bool* indicadorPerfil);

private:
    bool activo_ = false;
    const bool* teclasProtegidas_ = nullptr;
    bool* indicadorPerfil_ = nullptr;
};

#pragma once
// The shell's services as a test sets them: the table filled as the program fills it, put back as
// it was when the test ends, and a game mode whose start fails as a failing member would make it.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/ModoAplicacionJuego.h"
#include "app/ServiciosAplicacion.h"
#include "app/ServiciosShellAplicacion.h"
#include "base/Mensajes.h"
#include "frontend/ModoAplicacionMenu.h"
#include "frontend/ServiciosShell.h"

class CServiciosPrueba {
public:
    CServiciosPrueba() : anteriores_(DarServiciosAplicacion()) {
        DarServiciosAplicacion().crearModoMenu = CrearModoAplicacionMenu;
    }
    ~CServiciosPrueba() { DarServiciosAplicacion() = anteriores_; }
    CServiciosPrueba(const CServiciosPrueba&) = delete;
    CServiciosPrueba& operator=(const CServiciosPrueba&) = delete;

    TServiciosAplicacion& operator*() { return DarServiciosAplicacion(); }
    TServiciosAplicacion* operator->() { return &DarServiciosAplicacion(); }

private:
    TServiciosAplicacion anteriores_;
};

// The program's shell under the interface and the menus while it lives (through it the interface
// sets the main loop's step bounds); none afterwards.
class CShellAplicacionPuesta {
public:
    CShellAplicacionPuesta() { PonerServiciosShell(DarServiciosShellAplicacion()); }
    ~CShellAplicacionPuesta() { PonerServiciosShell(nullptr); }
    CShellAplicacionPuesta(const CShellAplicacionPuesta&) = delete;
    CShellAplicacionPuesta& operator=(const CShellAplicacionPuesta&) = delete;
};

// Says why it cannot start, as the game mode does, and fails.
class CModoJuegoQueFalla final : public CModoAplicacionJuego {
public:
    static constexpr const char* kTexto = "CModoAplicacionJuego::Error creando el controlador";

    int32_t Init(int32_t argumento) override {
        EXPECT_EQ(CModoAplicacionJuego::Init(argumento), 0);
        End();
        MostrarMensaje(kTexto, "Error", kMensajeAviso);
        return 1;
    }

    static CModoAplicacionJuego* Crear() { return new CModoJuegoQueFalla(); }
};

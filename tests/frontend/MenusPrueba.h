#pragma once
// The front end's layout from the sample tree, read with the front end's factories, for tests
// that build a menu by its name, show it and press its controls. The settings are put back as
// they were after each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/SistemaFicheros.h"
#include "frontend/Configuracion.h"
#include "frontend/FabricaMenus.h"
#include "gui/EventoGUI.h"
#include "gui/LectorGUI.h"
#include "gui/VentanaGUI.h"
#include "tests/CarpetasPrueba.h"

class MenusPrueba : public testing::Test {
protected:
    void SetUp() override {
        const char* raiz = DarRaizDatos();
        raizAnterior = raiz != nullptr ? raiz : "";
        PonerRaizDatos(VARNHOLT_DATA);
        configuracionAnterior = *DarConfiguracion();
        ASSERT_EQ(lector.Cargar("GUI\\Menus\\MenuPrincipal.GUI", &menus, &controles), 0);
    }
    void TearDown() override {
        menu.reset();
        *DarConfiguracion() = configuracionAnterior;
        PonerRaizDatos(raizAnterior.c_str());
    }

    // Builds the menu of that name as its class and shows it; null (and a failure) otherwise.
    template <class T>
    T* Abrir(const char* nombre) {
        menu.reset(lector.CrearPantalla(nullptr, nombre, nullptr));
        auto* menuT = dynamic_cast<T*>(menu.get());
        EXPECT_NE(menuT, nullptr) << nombre;
        if (menuT != nullptr) menuT->Activar();
        return menuT;
    }
    // The named child of the open menu as its class; a failure when it is missing.
    template <class T>
    T* Hijo(const char* nombre) const {
        auto* hijo = dynamic_cast<T*>(menu->BuscarHijo(nombre));
        EXPECT_NE(hijo, nullptr) << nombre;
        return hijo;
    }
    // An event of the named child reaches the open menu.
    void Enviar(const char* control, int32_t valor, int32_t tipo = kEventoWidget) {
        TEventoGUI evento;
        evento.origen = menu->BuscarHijo(control);
        ASSERT_NE(evento.origen, nullptr) << control;
        evento.tipo = tipo;
        evento.valor = valor;
        static_cast<void>(menu->NotificarEvento(evento));
    }
    void Pulsar(const char* control) { Enviar(control, 1); }

    CFabricaMenus menus;
    CFabricaControlesMenu controles;
    CLectorGUI lector;
    std::unique_ptr<CVentanaGUI> menu;
    CConfiguracion configuracionAnterior;
    std::string raizAnterior;
};

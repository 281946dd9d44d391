// The world's tracked handles and the reset of its mission state at a mission load.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "world/Mundo.h"

namespace {

std::vector<int32_t> Handles(CMundo& mundo) {
    std::vector<int32_t> v;
    for (auto* nodo = mundo.DarHandlesSeguidos().DarCabeza(); nodo; nodo = nodo->siguiente) {
        v.push_back(nodo->elemento);
    }
    return v;
}

TEST(MundoTest, QuitarHandleTakesTheFirstOccurrenceOnly) {
    CMundo mundo;
    for (int32_t handle : {4, 9, 4, 2}) {
        mundo.DarHandlesSeguidos().Anyadir(handle);
    }
    EXPECT_TRUE(mundo.QuitarHandle(4));
    EXPECT_EQ(Handles(mundo), (std::vector<int32_t>{9, 4, 2}));
    EXPECT_FALSE(mundo.QuitarHandle(7));
    EXPECT_EQ(Handles(mundo), (std::vector<int32_t>{9, 4, 2}));
    EXPECT_TRUE(mundo.QuitarHandle(4));
    EXPECT_TRUE(mundo.QuitarHandle(9));
    EXPECT_TRUE(mundo.QuitarHandle(2));
    EXPECT_FALSE(mundo.QuitarHandle(2));
}

TEST(MundoTest, AMissionLoadForgetsTheMissionStateButKeepsTheLoadedFlag) {
    CMundo mundo;
    mundo.PonerCargado(true);
    TEstadoMision& estado = mundo.DarEstadoMision();
    // Every field holds something; the pointers are never followed.
    auto* marca = reinterpret_cast<CScriptMision*>(&estado);
    estado.empezado = 1;
    estado.modoJuego = reinterpret_cast<CModoAplicacionJuego*>(marca);
    estado.ticks = 77;
    estado.valoresGuardados[0] = estado.valoresGuardados[1] = 5;
    for (char* nombre : estado.ficherosEscenario) {
        std::strcpy(nombre, "Mapa.dat");
    }
    estado.script = marca;
    estado.entornoScript = reinterpret_cast<CEntornoScriptJuego*>(marca);
    estado.zonas = reinterpret_cast<CListaZonas*>(marca);
    estado.mapaReducido = reinterpret_cast<CMapaLogicoReducido*>(marca);
    estado.campoDeriva = reinterpret_cast<TCampoDeriva*>(marca);
    estado.configTerreno = reinterpret_cast<const TDefTipoTerreno*>(marca);
    estado.datosIA = reinterpret_cast<CDatosIAMision*>(marca);
    estado.registroRutas = reinterpret_cast<CRegistroRutas*>(marca);
    estado.colaDepuracion = reinterpret_cast<CColaDibujoDepuracion*>(marca);
    estado.buscadorCasillas = reinterpret_cast<CBuscadorCasillas*>(marca);
    estado.busquedaCamino = reinterpret_cast<CBusquedaCamino*>(marca);
    estado.buscadorRutaMuralla = reinterpret_cast<CBuscadorRutaMuralla*>(marca);
    estado.efectoAtmosferico = 2;
    estado.cinematica = reinterpret_cast<CReproductorCinematica*>(marca);
    estado.gestorCaminos = reinterpret_cast<CGestorCaminos*>(marca);
    estado.pruebaCasillaEfecto = reinterpret_cast<CPruebaCasilla*>(marca);
    estado.actitudesCPU.Anyadir("Agresiva.dat");
    mundo.NuevaMarcaVisita();
    mundo.NuevaMarcaVisita();

    mundo.ReiniciarEstadoMision();
    EXPECT_TRUE(mundo.EstaCargado());
    EXPECT_EQ(estado.empezado, 0);
    EXPECT_EQ(estado.ticks, 0);
    EXPECT_EQ(estado.valoresGuardados[0], 0);
    EXPECT_EQ(estado.valoresGuardados[1], 0);
    for (const char* nombre : estado.ficherosEscenario) {
        EXPECT_EQ(nombre[0], '\0');
    }
    const void* punteros[] = {
        estado.modoJuego,     estado.script,           estado.entornoScript,
        estado.zonas,         estado.mapaReducido,     estado.campoDeriva,
        estado.configTerreno, estado.datosIA,          estado.registroRutas,
        estado.colaDepuracion, estado.buscadorCasillas, estado.busquedaCamino,
        estado.buscadorRutaMuralla, estado.cinematica, estado.gestorCaminos,
        estado.pruebaCasillaEfecto,
    };
    for (const void* puntero : punteros) {
        EXPECT_EQ(puntero, nullptr);
    }
    EXPECT_EQ(estado.efectoAtmosferico, 0);
    EXPECT_EQ(estado.actitudesCPU.DarNumElementos(), 0);
    EXPECT_EQ(estado.actitudesCPU.DarCabeza(), nullptr);
    EXPECT_EQ(mundo.DarMarcaVisita(), 1u);
}

}  // namespace

#pragma once
// A small world for the behaviour tests: a 30 x 30 map, two hostile sides (Roma and Galia) and
// an allied one (Etruria, Roma's player), whose troops of four foot soldiers fight with a close
// weapon in a square formation; a recording game mode; and a save and load through a file.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "defs/DefArma.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "orders/Aleatorio.h"
#include "tests/base/PasoArchivo.h"
#include "tests/defs/AyudaDefiniciones.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "tests/world/ServiciosPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

class MundoComportamientos : public ::testing::Test {
protected:
    void SetUp() override {
        InstalarEscritorio(&escritorio);
        PonerSemillaAleatorio(12345);
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, 30, 30), 0);
        mundo.PonerModoJuego(&modo);
        soldado = CDefinicionesTropaPrueba::Unidad("SOLDADO", "INFANTERIA_LIGERA", -1, "CUADRO");
        CDefinicionesTropaPrueba::Unidad("CENTURIA", "CENTURION", 0, "CUADRO");
        CDefinicionesTropaPrueba::Raza("Romanos", soldado);
        espada.tipo = TIPO_CC;
        espada.rangoMax = 1.0f;
        armada.armaCuerpoCuerpo = &espada;
        armada.flags = FLAG_MOVIBLE;
        armada.movilidad = MOVILIDAD_MOVIL;
        roma = Civilizacion("Roma", 0);
        galia = Civilizacion("Galia", 1);
        etruria = Civilizacion("Etruria", 0);
    }
    void TearDown() override {
        std::error_code error;
        std::filesystem::remove(ruta, error);
        mundo.Descargar();
        InstalarEscritorio(nullptr);
    }

    CCivilizacion* Civilizacion(const char* nombre, int32_t jugador) {
        CCivilizacion* civilizacion = mundo.CrearCivilizacion(nombre, "Romanos", 2, "HUMANA");
        EXPECT_NE(civilizacion, nullptr);
        if (civilizacion) {
            civilizacion->PonerJugador(jugador);
        }
        return civilizacion;
    }
    // Four soldiers of the type at (x, 10), armed with the sword.
    CTropa* Tropa(CCivilizacion* civilizacion, float x, const char* tipo = "SOLDADO") {
        CTropa* tropa = mundo.CrearTropa(civilizacion, 0.0f, CrearVector3(x, 0.0f, 10.0f), 4, tipo,
                                         "CUADRO", false);
        EXPECT_NE(tropa, nullptr);
        if (tropa) {
            tropa->PonerDefFormacion(&armada);
        }
        return tropa;
    }
    static CUnidad* Soldado(CTropa* tropa, int n = 0) { return tropa->DarUnidad(n); }
    // A fortress on the cells from (x0, z0) to (x1, z1), its ground marked as inside.
    CFortaleza* Fortaleza(int x0, int z0, int x1, int z1) {
        CMapaLogico& mapa = mundo.DarMapa();
        auto* fortaleza = new CFortaleza;
        fortaleza->Init(&mapa, mapa.DarFortalezas().DarNumElementos(),
                        CrearVector2D(static_cast<float>(x0), static_cast<float>(z0)),
                        CrearVector2D(static_cast<float>(x1), static_cast<float>(z1)));
        EXPECT_EQ(mapa.DarFortalezas().Insertar(fortaleza, -1), 0);
        for (int z = z0; z < z1; ++z) {
            for (int x = x0; x < x1; ++x) {
                mapa.DarCasilla(x, z).palabra[0] |= FLAG_INTERIOR_FORTALEZA;
            }
        }
        return fortaleza;
    }

    // The object's save written to the test's file, then read back into the other one; the
    // file's size, or -1 when either pass fails.
    template <class T>
    long Pasar(T* guardado, T* leido, CContextoSerializacion* contexto) {
        auto pasar = [&](T* objeto, bool escribir) {
            return prueba::Pasar(ruta, escribir, [&](CArchivo* archivo) {
                return objeto->Serializar(archivo, contexto);
            });
        };
        if (pasar(guardado, true) != 0 || pasar(leido, false) != 0) {
            return -1;
        }
        return static_cast<long>(std::filesystem::file_size(ruta));
    }

    std::vector<std::string> mensajes;
    CEscritorioMensajes escritorio{&mensajes};
    CDefinicionesTropaPrueba definiciones;
    CModoJuegoPrueba modo;
    CMundo mundo;
    TDefArma espada;
    CDefFormacion armada;
    TDefUnidad* soldado = nullptr;
    CCivilizacion* roma = nullptr;
    CCivilizacion* galia = nullptr;
    CCivilizacion* etruria = nullptr;
    std::string ruta = (std::filesystem::temp_directory_path() /
                        ("varnholt_comportamiento_" + std::to_string(::getpid()) + ".sav"))
                           .string();
};

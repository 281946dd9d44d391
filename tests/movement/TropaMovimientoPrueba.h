#pragma once
// A world on an open map drawn as text, with a troop type whose standard formation walks at 0.1
// a tick, for the troop movement's tests: troops at a point, rows laid out behind one another,
// soldiers with their movements, and hand-built routes.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/TramoRuta.h"
#include "movement/FilaFormacion.h"
#include "movement/MovimientoTropa.h"
#include "tests/map/MapaAscii.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "tests/orders/SemillaPartida.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

class CTropaMovimientoPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        prueba::SembrarPartida();
        ASSERT_EQ(mundo.Reiniciar(), 0);
        // 32 by 32 open cells but one wall cell at (28, 28).
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, 32, 32), 0);
        const uint32_t muralla = PalabraDeCaracter('m');
        mundo.DarMapa().PonerCasilla(28, 28, TCasillaLogica{{muralla, muralla}});
        ASSERT_EQ(mundo.PrepararCaminos(), 0);
        formacion.velocidad = 0.1f;
        formacion.velocidadCorrer = 0.2f;
        formacion.maximoUnidades = 12;
        formacion.flags = FLAG_MOVIBLE | FLAG_CORRER;
        tipo = CDefinicionesTropaPrueba::Unidad("SOLDADO", "INFANTERIA_LIGERA", -1, "CUADRO");
        tipo->formacionEstandar = &formacion;
        // The masks of a foot troop, whose path requests one of the world's planners answers.
        tipo->flagsNoPasables =
            FLAG_NOPASABLE | FLAG_PENDIENTE2 | FLAG_PENDIENTE3 | FLAG_FIN_ESCENARIO;
        tipo->mascaraTerreno = 0x804;
        CDefinicionesTropaPrueba::Unidad("CARRO", "CARRO", -1, "CUADRO")->formacionEstandar =
            &formacion;
        formacionMuralla.velocidad = 0.1f;
        formacionMuralla.maximoUnidades = 4;
        formacionMuralla.flags = FLAG_MURALLA;
    }
    void TearDown() override {
        for (CTropa* tropa : tropas) {
            delete tropa;
        }
        mundo.Descargar();
    }

    CTropa* Tropa(float x, float z, float angulo = 0.0f, const char* nombre = "SOLDADO") {
        auto* tropa = new CTropa;
        tropas.push_back(tropa);
        EXPECT_EQ(tropa->Init(angulo, nombre, CrearVector3(x, 0.0f, z), &mundo.DarMapa(), &mundo),
                  0);
        tropa->PonerDefFormacion(&formacion);
        tropa->PonerFormacion(1.0f, 1.0f);
        return tropa;
    }
    // A troop whose type has the wall formation of four, standing at the point on the section
    // (none: the ground).
    CTropa* TropaMuralla(float x, float z, CMuralla* muralla) {
        CTropa* tropa = Tropa(x, z);
        if (!tipo->DarFormacionMuralla()) {
            EXPECT_TRUE(tipo->formaciones.Anyadir(&formacionMuralla));
        }
        tropa->DarMovimiento()->PonerMuralla(muralla);
        return tropa;
    }
    // Rows of slots one cell apart across the heading, each a cell behind the one before, the
    // first at the troop's position.
    static void PonerFilas(CTropa* tropa, int numFilas, int porFila) {
        auto* filas = new CFilaFormacion[numFilas];
        const TVector2D posicion = tropa->DarPosicion2D();
        for (int f = 0; f < numFilas; f++) {
            EXPECT_EQ(filas[f].Init(tropa, f, porFila, tropa->DarVelocidadAndar()), 0);
            for (int i = 0; i < porFila; i++) {
                const TVector2D desplazamiento =
                    CrearVector2D(-1.0f * f, i - (porFila - 1) * 0.5f);
                filas[f].DarPosiciones()[i] =
                    posicion.Sumar(desplazamiento.Rotar(tropa->DarAngulo()));
            }
        }
        tropa->PonerFilas(filas, numFilas);
    }
    CUnidad* Soldado(CTropa* tropa, int32_t vida = 10) {
        auto* unidad = new CUnidad;
        EXPECT_EQ(unidad->Init(&mundo), 0);
        unidad->PonerDefUnidad(tipo);
        unidad->PonerVidaInicial(vida);
        unidad->Colocar(tropa->DarPosicion2D().x, tropa->DarPosicion2D().z);
        EXPECT_EQ(unidad->CrearSubobjetos(), 0);
        EXPECT_TRUE(tropa->AnyadirUnidad(unidad));
        return unidad;
    }
    // Appends a section of that kind to the route; straights get their unit direction and
    // heading.
    static TNodoTramo* Anyadir(CMovimientoTropa* movimiento, int32_t tipo, TVector2D inicio,
                               TVector2D fin) {
        TTramoRuta* tramo = tipo == TRAMO_RECTO ? CMovimientoTropa::CrearRecto(inicio, fin)
                                                : CMovimientoTropa::CrearTramo(tipo, inicio, fin);
        return movimiento->DarTramos().Anyadir(tramo);
    }
    static TVector2D P(float x, float z) { return CrearVector2D(x, z); }
    // A route of waypoints at the points on their sections (none: the ground).
    using TParadas = std::vector<std::pair<TVector2D, CMuralla*>>;
    static std::vector<TNodoTramo*> Ruta(CMovimientoTropa* movimiento, const TParadas& paradas) {
        std::vector<TNodoTramo*> nodos;
        for (const auto& [punto, muralla] : paradas) {
            TNodoTramo* nodo = Anyadir(movimiento, TRAMO_PARADA, punto, punto);
            nodo->elemento->pMuralla = muralla;
            nodos.push_back(nodo);
        }
        return nodos;
    }
    // The sections between the two nodes.
    static std::vector<const TTramoRuta*> Entre(const TNodoTramo* desde, const TNodoTramo* hasta) {
        std::vector<const TTramoRuta*> tramos;
        for (const TNodoTramo* n = desde->siguiente; n && n != hasta; n = n->siguiente) {
            tramos.push_back(n->elemento);
        }
        return tramos;
    }
    // Cells x = 12, z = 0 to 25 are blocked: the way across goes round their top end.
    void LevantarMuro() {
        const uint32_t bloqueada = PalabraDeCaracter('#');
        for (int z = 0; z <= 25; z++) {
            mundo.DarMapa().PonerCasilla(z, 12, TCasillaLogica{{bloqueada, bloqueada}});
        }
        ASSERT_EQ(mundo.PrepararCaminos(), 0);
    }

    CDefinicionesTropaPrueba definiciones;
    CMundo mundo;
    CDefFormacion formacion;
    CDefFormacion formacionMuralla;
    TDefUnidad* tipo = nullptr;
    std::vector<CTropa*> tropas;
};

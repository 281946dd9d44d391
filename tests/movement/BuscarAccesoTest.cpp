// The nearest gate, member structure and way down of a fortress, as troop and soldier routes
// ask for them before a leg.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "map/AccesoMuralla.h"
#include "map/Escala.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "movement/Movimiento.h"
#include "structures/Puerta.h"
#include "tests/movement/MurallaPrueba.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// One fortress on open ground 48 x 24; rows 12 to 14 (x 4 to 43) are its inside, where ways
// down may land.
class BuscarAccesoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mundo.Reiniciar(), 0);
        CMapaLogico& mapa = mundo.DarMapa();
        ASSERT_EQ(mapa.Init(&mundo, 48, 24), 0);
        for (int z = 12; z <= 14; z++) {
            for (int x = 4; x < 44; x++) {
                mapa.PonerCasilla(z, x, TCasillaLogica{{FLAG_INTERIOR_FORTALEZA, 0}});
            }
        }
        fortaleza = new CFortaleza;
        fortaleza->Init(&mundo.DarMapa(), 0, CrearVector2D(0, 0), CrearVector2D(48, 24));
        ASSERT_EQ(mundo.DarMapa().DarFortalezas().Insertar(fortaleza, -1), 0);
    }

    CMuralla* Muralla(int32_t id, int32_t tipo, float x0, float z0, float x1, float z1) {
        CMuralla* muralla = prueba::NuevaMuralla(id, tipo, x0, z0, x1, z1);
        EXPECT_EQ(fortaleza->AnyadirMuralla(muralla), 0);
        return muralla;
    }
    // A walkway segment of the section from a to b, leading at its ends to the given sections.
    static CSegmentoMuralla* Segmento(CMuralla* muralla, const TVector2D& a, const TVector2D& b,
                                      CMuralla* enA, CMuralla* enB) {
        auto* segmento = new CSegmentoMuralla;
        segmento->PonerExtremos(a, b);
        segmento->murallaEnA = enA;
        segmento->murallaEnB = enB;
        EXPECT_EQ(muralla->AnyadirSegmento(segmento), 0);
        return segmento;
    }
    // An access of the section from the wall top to the ground point.
    static TAccesoMuralla* Acceso(CMuralla* muralla, const TVector2D& arriba,
                                  const TVector2D& abajo) {
        auto* acceso = new TAccesoMuralla;
        acceso->muralla = muralla;
        acceso->puntoA = arriba;
        acceso->puntoB = abajo;
        EXPECT_EQ(muralla->AnyadirAcceso(acceso), 0);
        return acceso;
    }
    // A gate at (x, 4) in a gate section of the north wall; its way through lands at (x, 6) and
    // its wall point is (x, 4).
    CPuerta* Puerta(float x, int32_t vida) {
        puertas.push_back(std::make_unique<CPuerta>());
        CPuerta* puerta = puertas.back().get();
        puerta->PonerPosicion3D(CrearVector3(x, 0.0f, 4.0f));
        puerta->PonerVida(vida);
        CMuralla* muralla = Muralla(100 + static_cast<int32_t>(puertas.size()), MURALLA_PUERTA,
                                    x - 1.0f, 3.0f, x + 1.0f, 5.0f);
        Segmento(muralla, CrearVector2D(x - 1.0f, 4.0f), CrearVector2D(x + 1.0f, 4.0f), nullptr,
                 nullptr);
        Acceso(muralla, CrearVector2D(x, 4.0f), CrearVector2D(x, 6.0f));
        EXPECT_EQ(fortaleza->AnyadirPuerta(puerta), 0);
        return puerta;
    }
    void TropaEn(const TVector2D& punto) {
        tropas.push_back(std::make_unique<CTropa>());
        CTropa* tropa = tropas.back().get();
        tropa->Init(&mundo);
        tropa->PonerPosicion3D(CrearVector3(punto.x, 0.0f, punto.z));
        mundo.DarMapa().AnyadirTropaASector(tropa->DarHandle(), tropa->DarPosicion2D());
    }
    const TAccesoMuralla* AccesoCercano(const TVector2D& punto, int32_t jugador,
                                        const CPuerta** puerta, bool preferirLibre) {
        return CMovimiento::BuscarAccesoCercano(punto, fortaleza, clase, jugador,
                                                &mundo.DarMapa(), puerta, preferirLibre);
    }

    CMundo mundo;
    CFortaleza* fortaleza = nullptr;
    TClaseMovimiento clase;
    std::vector<std::unique_ptr<CPuerta>> puertas;
    std::vector<std::unique_ptr<CTropa>> tropas;
};

// Gate A's landing is 4 from the point; gate B's lies at x = bx, 4 further north than the point.
struct TCasoPuerta {
    const char* que;
    float bx;
    bool tropasEnA;
    bool preferirLibre;
    int32_t vidaA;
    bool ganaA;
};

const TCasoPuerta kCasosPuerta[] = {
    {"nearest wins", 20.0f, true, false, 100, true},
    {"a busy gate loses to a free one within 15", 20.0f, true, true, 100, false},
    {"a free gate whose wall point is past 15 is skipped", 30.0f, true, true, 100, true},
    {"two free gates: the nearer", 20.0f, false, true, 100, true},
    {"a gate down as known is no way in", 20.0f, false, false, 0, false},
};

class BuscarPuertaTest : public BuscarAccesoTest,
                         public ::testing::WithParamInterface<TCasoPuerta> {};

TEST_P(BuscarPuertaTest, GatesWeighDistanceAndTroopsAtTheirWallPoint) {
    const TCasoPuerta& caso = GetParam();
    CPuerta* a = Puerta(10.0f, caso.vidaA);
    CPuerta* b = Puerta(caso.bx, 100);
    if (caso.tropasEnA) {
        TropaEn(CrearVector2D(10.2f, 4.2f));
    }
    const CPuerta* puerta = nullptr;
    const TAccesoMuralla* acceso =
        AccesoCercano(CrearVector2D(10.0f, 10.0f), -1, &puerta, caso.preferirLibre);
    const CPuerta* esperada = caso.ganaA ? a : b;
    ASSERT_NE(acceso, nullptr);
    EXPECT_EQ(puerta, esperada);
    EXPECT_EQ(acceso, fortaleza->DarAccesoPuerta(esperada, nullptr));
}

INSTANTIATE_TEST_SUITE_P(Casos, BuscarPuertaTest, ::testing::ValuesIn(kCasosPuerta),
                         [](const ::testing::TestParamInfo<TCasoPuerta>& info) {
                             return "Caso" + std::to_string(info.index);
                         });

TEST_F(BuscarAccesoTest, LaddersAndTowersReplaceAGateOnlyWhenNearer) {
    Puerta(10.0f, 100);
    auto* escala = new CEscala;
    escala->acceso = new TAccesoMuralla;
    escala->acceso->puntoB = CrearVector2D(12.0f, 8.0f);
    ASSERT_EQ(fortaleza->AnyadirEscala(escala), 0);
    const CPuerta* puerta = nullptr;

    EXPECT_EQ(AccesoCercano(CrearVector2D(12.0f, 9.0f), -1, &puerta, false), escala->acceso);
    EXPECT_EQ(puerta, nullptr);
    EXPECT_NE(AccesoCercano(CrearVector2D(10.0f, 7.0f), -1, &puerta, false), escala->acceso);
    EXPECT_NE(puerta, nullptr);

    // A ladder whose foot lies off the map is no way in.
    escala->acceso->puntoB = CrearVector2D(-5.0f, 8.0f);
    (void)fortaleza->puertas.QuitarEn(0);
    EXPECT_EQ(AccesoCercano(CrearVector2D(12.0f, 9.0f), -1, &puerta, false), nullptr);
}

TEST_F(BuscarAccesoTest, NearestMemberStructureSeenByThePlayer) {
    CEstructura cerca;
    CEstructura lejos;
    CEstructura fuera;
    cerca.PonerPosicion3D(CrearVector3(5.0f, 0.0f, 5.0f));
    lejos.PonerPosicion3D(CrearVector3(20.0f, 0.0f, 5.0f));
    fuera.PonerPosicion3D(CrearVector3(-3.0f, 0.0f, 5.0f));
    for (CEstructura* tejado : {&fuera, &lejos, &cerca}) {
        ASSERT_EQ(fortaleza->AnyadirTejado(tejado), 0);
    }
    lejos.PonerVista(2, kEstructuraVista, 100);
    const TVector2D punto = CrearVector2D(0.0f, 5.0f);
    const CMapaLogico* mapa = &mundo.DarMapa();

    EXPECT_EQ(CMovimiento::BuscarTorreCercana(punto, fortaleza, clase, 2, false, mapa), &cerca);
    EXPECT_EQ(CMovimiento::BuscarTorreCercana(punto, fortaleza, clase, 2, true, mapa), &lejos);
    EXPECT_EQ(CMovimiento::BuscarTorreCercana(punto, fortaleza, clase, -1, true, mapa), &lejos);
    EXPECT_EQ(CMovimiento::BuscarTorreCercana(punto, fortaleza, clase, 1, true, mapa), nullptr);
}

// Sections in a row along z = 12: w1 (x 10-20) - w2 (20-30) - w3 (30-40), and w0 (0-10) west of
// w1. The walk from w1 goes both ways.
class BuscarEscaleraTest : public BuscarAccesoTest {
protected:
    void SetUp() override {
        BuscarAccesoTest::SetUp();
        for (int i = 0; i < 4; i++) {
            const auto x = static_cast<float>(10 * i);
            w[i] = Muralla(i, MURALLA_NORMAL, x, 11.0f, x + 10.0f, 12.0f);
        }
        for (int i = 0; i < 4; i++) {
            const auto x = static_cast<float>(10 * i);
            Segmento(w[i], CrearVector2D(x, 11.5f), CrearVector2D(x + 10.0f, 11.5f),
                     i > 0 ? w[i - 1] : nullptr, i < 3 ? w[i + 1] : nullptr);
        }
    }
    const TAccesoMuralla* Escalera(const CMuralla* a, const CMuralla* b, const TVector2D& punto) {
        return CMovimiento::BuscarEscaleraCercana(a, b, punto, fortaleza, clase,
                                                  &mundo.DarMapa());
    }

    CMuralla* w[4] = {};
};

TEST_F(BuscarEscaleraTest, WalksAlongTheWallsToTheNearestWayDown) {
    TAccesoMuralla* oeste = Acceso(w[0], CrearVector2D(2.0f, 11.5f), CrearVector2D(5.0f, 13.0f));
    TAccesoMuralla* este = Acceso(w[3], CrearVector2D(31.0f, 11.5f), CrearVector2D(31.0f, 13.0f));
    const TVector2D punto = CrearVector2D(15.0f, 11.5f);

    // West: 8 from w0's joint; east: w2's 10 and 1 more.
    EXPECT_EQ(Escalera(w[1], nullptr, punto), oeste);
    oeste->ocupado = true;
    EXPECT_EQ(Escalera(w[1], nullptr, punto), este);
    // A way down that lands outside the fortress is none.
    este->puntoB = CrearVector2D(31.0f, 20.0f);
    EXPECT_EQ(Escalera(w[1], nullptr, punto), nullptr);
    // Section b is asked when a finds none.
    TAccesoMuralla* propia = Acceso(w[2], CrearVector2D(25.0f, 11.5f), CrearVector2D(25.0f, 13.0f));
    EXPECT_EQ(Escalera(nullptr, w[2], punto), propia);
    EXPECT_EQ(Escalera(w[1], w[2], punto), propia);
}

TEST_F(BuscarEscaleraTest, FallsBackToTheFreeStairsNearestToThePoint) {
    // Stairs down to open ground: no walk finds them, the stairs list does.
    TAccesoMuralla* lejos = Acceso(w[0], CrearVector2D(2.0f, 11.5f), CrearVector2D(2.0f, 20.0f));
    TAccesoMuralla* cerca = Acceso(w[3], CrearVector2D(31.0f, 11.5f), CrearVector2D(31.0f, 20.0f));
    TAccesoMuralla* escala = Acceso(w[3], CrearVector2D(33.0f, 11.5f), CrearVector2D(33.0f, 20.0f));
    escala->tipo = ACCESO_ESCALA;
    for (TAccesoMuralla* acceso : {lejos, cerca, escala}) {
        ASSERT_EQ(fortaleza->AnyadirSalida(acceso), 0);
    }
    const TVector2D punto = CrearVector2D(34.0f, 20.0f);

    EXPECT_EQ(Escalera(w[1], nullptr, punto), cerca);
    cerca->ocupado = true;
    EXPECT_EQ(Escalera(nullptr, nullptr, punto), lejos);
    lejos->puntoB = CrearVector2D(2.0f, -3.0f);
    EXPECT_EQ(Escalera(nullptr, nullptr, punto), nullptr);
}

}  // namespace

// Wall routes: steps over walkway ends and accesses, their points, the choice of a way down to
// the ground, and routes over rings of sections that must end.
#include <vector>

#include <gtest/gtest.h>

#include "map/AccesoMuralla.h"
#include "map/BuscadorRutaMuralla.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"

namespace {

constexpr float kLargo = 5.0f;

class BuscadorRutaMurallaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mapa.Init(nullptr, 40, 20), 0);
        ASSERT_EQ(buscador.Init(&mapa), 0);
    }
    void TearDown() override {
        for (CMuralla* s : secciones) {
            delete s;
        }
    }
    // n sections along z = 2, section i with one walkway from x = 5i to 5i + 5 whose ends lead
    // to its neighbours.
    void Cadena(int n) {
        for (int i = 0; i < n; i++) {
            secciones.push_back(new CMuralla);
            secciones.back()->id = i;
        }
        for (int i = 0; i < n; i++) {
            Segmento(secciones[i], i * kLargo, (i + 1) * kLargo, i > 0 ? secciones[i - 1] : nullptr,
                     i + 1 < n ? secciones[i + 1] : nullptr);
        }
    }
    CSegmentoMuralla* Segmento(CMuralla* s, float xa, float xb, CMuralla* enA, CMuralla* enB) {
        auto* g = new CSegmentoMuralla;
        g->PonerExtremos(CrearVector2D(xa, 2.0f), CrearVector2D(xb, 2.0f));
        g->murallaEnA = enA;
        g->murallaEnB = enB;
        EXPECT_EQ(s->AnyadirSegmento(g), 0);
        return g;
    }
    TAccesoMuralla* Acceso(CMuralla* s, CMuralla* otra, TVector2D a, TVector2D b) {
        auto* acceso = new TAccesoMuralla;
        acceso->otraMuralla = otra;
        acceso->puntoA = a;
        acceso->puntoB = b;
        EXPECT_EQ(s->AnyadirAcceso(acceso), 0);
        return acceso;
    }
    void MarcarCasilla(int x, int z, uint32_t palabra) {
        mapa.PonerCasilla(z, x, TCasillaLogica{{palabra, palabra}});
    }
    std::vector<TPasoRutaMuralla> Ruta() const {
        std::vector<TPasoRutaMuralla> v;
        for (auto* nodo = ruta.DarCabeza(); nodo; nodo = nodo->siguiente) {
            v.push_back(nodo->elemento);
        }
        return v;
    }
    CMuralla* S(int i) const { return secciones[i]; }

    CMapaLogico mapa;
    CBuscadorRutaMuralla buscador;
    std::vector<CMuralla*> secciones;
    CListaPasosMuralla ruta;
};

TEST_F(BuscadorRutaMurallaTest, DirectNeighbourOverAWalkwayEndIsOneStep) {
    Cadena(3);
    ASSERT_TRUE(buscador.Buscar(S(1), S(2), CrearVector2D(0, 0), &ruta));
    std::vector<TPasoRutaMuralla> r = Ruta();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].desde, S(1));
    EXPECT_EQ(r[0].hasta, S(2));
    EXPECT_EQ(r[0].acceso, nullptr);
    EXPECT_EQ(r[0].punto.x, 10.0f);  // the walkway's end B
    // Toward end A the point is that end.
    ASSERT_TRUE(buscador.Buscar(S(1), S(0), CrearVector2D(0, 0), &ruta));
    ASSERT_EQ(ruta.DarNumElementos(), 1);
    EXPECT_EQ(ruta.DarCabeza()->elemento.punto.x, 5.0f);
}

TEST_F(BuscadorRutaMurallaTest, AnAccessToTheTargetIsPreferredForThePoint) {
    Cadena(2);
    TAccesoMuralla* escalera = Acceso(S(0), S(1), CrearVector2D(3.0f, 2.5f), CrearVector2D(6, 3));
    ASSERT_TRUE(buscador.Buscar(S(0), S(1), CrearVector2D(0, 0), &ruta));
    std::vector<TPasoRutaMuralla> r = Ruta();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].acceso, escalera);
    EXPECT_EQ(r[0].punto.x, 3.0f);
    EXPECT_EQ(r[0].punto.z, 2.5f);
}

TEST_F(BuscadorRutaMurallaTest, LongerRoutesWalkInOrderWithEachStepsPoint) {
    Cadena(4);
    ASSERT_TRUE(buscador.Buscar(S(0), S(3), CrearVector2D(0, 0), &ruta));
    std::vector<TPasoRutaMuralla> r = Ruta();
    ASSERT_EQ(r.size(), 3u);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(r[i].desde, S(i));
        EXPECT_EQ(r[i].hasta, S(i + 1));
        EXPECT_EQ(r[i].punto.x, (i + 1) * kLargo);
    }
    // After a walkway step, an access's start is pulled onto that walkway.
    Acceso(S(3), S(1), CrearVector2D(17.0f, 4.0f), CrearVector2D(7, 2));
    ASSERT_TRUE(buscador.Buscar(S(2), S(1), CrearVector2D(0, 0), &ruta));
    EXPECT_EQ(ruta.DarNumElementos(), 1);
    ASSERT_TRUE(buscador.Buscar(S(3), S(0), CrearVector2D(0, 0), &ruta));
    r = Ruta();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].hasta, S(1));
    EXPECT_NE(r[0].acceso, nullptr);
    EXPECT_EQ(r[0].punto.x, 17.0f);
    EXPECT_EQ(r[1].hasta, S(0));
}

TEST_F(BuscadorRutaMurallaTest, UnreachableTargetFailsWithAnEmptyRoute) {
    Cadena(3);
    CMuralla* aislada = new CMuralla;
    secciones.push_back(aislada);
    ruta.Anyadir(TPasoRutaMuralla{});
    EXPECT_FALSE(buscador.Buscar(S(0), aislada, CrearVector2D(0, 0), &ruta));
    EXPECT_EQ(ruta.DarNumElementos(), 0);
    EXPECT_FALSE(buscador.Buscar(nullptr, S(1), CrearVector2D(0, 0), &ruta));
}

// Walls close rings: a search that cannot find its target or a way down on a ring must still end.
TEST_F(BuscadorRutaMurallaTest, RingsOfSectionsEndAndNeverTurnBack) {
    Cadena(6);
    // Close the ring: the last section's end B leads to the first, and back.
    S(5)->segmentos[0]->murallaEnB = S(0);
    S(0)->segmentos[0]->murallaEnA = S(5);
    CMuralla* fuera = new CMuralla;
    secciones.push_back(fuera);
    EXPECT_FALSE(buscador.Buscar(S(0), fuera, CrearVector2D(0, 0), &ruta));
    EXPECT_FALSE(buscador.Buscar(S(0), nullptr, CrearVector2D(0, 0), &ruta));
    // The opposite section is three steps either way; the route takes the first found.
    ASSERT_TRUE(buscador.Buscar(S(0), S(3), CrearVector2D(0, 0), &ruta));
    std::vector<TPasoRutaMuralla> r = Ruta();
    ASSERT_EQ(r.size(), 3u);
    for (size_t i = 1; i < r.size(); i++) {
        EXPECT_EQ(r[i].desde, r[i - 1].hasta);
        EXPECT_NE(r[i].hasta, r[i - 1].desde) << "turned back at step " << i;
    }
    // An access straight back to where the step came from is never taken.
    Acceso(S(1), S(0), CrearVector2D(6, 2), CrearVector2D(4, 2));
    ASSERT_TRUE(buscador.Buscar(S(0), S(2), CrearVector2D(0, 0), &ruta));
    r = Ruta();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].hasta, S(2));
}

TEST_F(BuscadorRutaMurallaTest, NearestUsableWayDownWinsAndTheEarlierOnATie) {
    Cadena(4);
    TAccesoMuralla* bajada1 = Acceso(S(1), nullptr, CrearVector2D(7, 2), CrearVector2D(7, 6));
    TAccesoMuralla* bajada2 = Acceso(S(2), nullptr, CrearVector2D(12, 2), CrearVector2D(12, 19));
    TAccesoMuralla* bajada3 = Acceso(S(3), nullptr, CrearVector2D(17, 2), CrearVector2D(17, 6));
    ASSERT_TRUE(buscador.Buscar(S(0), nullptr, CrearVector2D(12.0f, 18.0f), &ruta));
    std::vector<TPasoRutaMuralla> r = Ruta();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[1].hasta, S(2));
    EXPECT_EQ(r[2].desde, S(2));
    EXPECT_EQ(r[2].hasta, nullptr);
    EXPECT_EQ(r[2].acceso, bajada2);
    // The landings at x = 7 and x = 17 are equally far: the one met first in the search wins.
    ASSERT_TRUE(buscador.Buscar(S(0), nullptr, CrearVector2D(12.0f, 10.0f), &ruta));
    r = Ruta();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].acceso, bajada1);
    ASSERT_TRUE(buscador.Buscar(S(3), nullptr, CrearVector2D(12.0f, 10.0f), &ruta));
    r = Ruta();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].acceso, bajada3);
    EXPECT_EQ(r[0].punto.x, 17.0f);
}

// Inside the fortress only a landing inside or on wall ground will do; outside, only one outside.
TEST_F(BuscadorRutaMurallaTest, WayDownUsableByFortressGround) {
    Cadena(1);
    Acceso(S(0), nullptr, CrearVector2D(3, 2), CrearVector2D(3.5f, 6.5f));
    const uint32_t dentro = FLAG_INTERIOR_FORTALEZA;
    const uint32_t muro = PonerTipoTerreno(0, MURALLA);
    struct Caso {
        uint32_t meta, llegada;
        bool usable;
    } casos[] = {
        {dentro, dentro, true}, {dentro, muro, true},  {dentro, 0, false},
        {0, dentro, false},     {0, 0, true},          {0, muro, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.meta << " / " << c.llegada);
        MarcarCasilla(20, 15, c.meta);
        MarcarCasilla(3, 6, c.llegada);
        EXPECT_EQ(buscador.Buscar(S(0), nullptr, CrearVector2D(20.5f, 15.5f), &ruta), c.usable);
    }
    // A goal off the map reads as plain ground.
    MarcarCasilla(3, 6, 0);
    EXPECT_TRUE(buscador.Buscar(S(0), nullptr, CrearVector2D(-4.0f, 50.0f), &ruta));
}

}  // namespace

// The mission's route registry: lookups by id and exact name over the routes the bank counted,
// the best route of a named set or near the goal, which is never one that cannot serve the
// trip, and the debug view that only the routes switch shows.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/RegistroRutas.h"
#include "tests/combat/MundoComportamientos.h"
#include "tests/map/ContextoGrabador.h"
#include "troops/Ruta.h"
#include "world/IModoJuego.h"

namespace {

// Sets up a registry of four routes over a small world and asks it for routes by name, by id, by a
// set of names and by nearness to a goal. The trip is fixed, from (3, 5) to (16, 5), so two routes
// compare by the length the troop would travel along them. Routes become visible to the lookups
// only once they are counted, which is why SetUp ends by storing the count, and why a test that
// adds a route has to store it again.
class RegistroRutasTest : public MundoComportamientos {
protected:
    void SetUp() override {
        MundoComportamientos::SetUp();
        tropa = Tropa(roma, 10.0f);
        ASSERT_NE(tropa, nullptr);
        ASSERT_EQ(registro.Init(), 0);
        // Straight along z = 4; the same again under another name; around three sides of the
        // map; and one with no node at all.
        Ruta("Recta", 1, {{4.0f, 4.0f}, {15.0f, 4.0f}});
        Ruta("Gemela", 2, {{4.0f, 4.0f}, {15.0f, 4.0f}});
        Ruta("Rodeo", 3, {{4.0f, 6.0f}, {4.0f, 15.0f}, {15.0f, 15.0f}, {15.0f, 6.0f}});
        Ruta("Vacia", 4, {});
        registro.PonerNumRutasLeidas(registro.DarNumRutas());
    }
    void TearDown() override {
        // The registry is ended while the world its routes were made in still stands.
        registro.End();
        MundoComportamientos::TearDown();
    }
    // Makes a route whose nodes are numbered from 0 in the order of the points; with no points the
    // node count stays 0. The new route is not yet counted, so lookups miss it until
    // PonerNumRutasLeidas.
    CRuta* Ruta(const char* nombre, int32_t id, const std::vector<TVector2D>& puntos) {
        CRuta* ruta = registro.NuevaRuta();
        EXPECT_NE(ruta, nullptr);
        EXPECT_EQ(ruta->PonerNombre(nombre), 0);
        ruta->PonerId(id);
        ruta->PonerModo(RUTA_NORMAL);
        int32_t i = 0;
        for (const TVector2D& punto : puntos) {
            EXPECT_EQ(ruta->AnyadirNodo(TNodoRuta{i, kTipoNodoGoto, i, punto, 0}), 0);
            i++;
        }
        ruta->PonerNumNodos(i);
        return ruta;
    }
    // The name must be that of a counted route, as the lookup's answer is used without a null
    // check.
    float Longitud(const char* nombre) const {
        int32_t entrada = -1;
        int32_t salida = -1;
        return registro.BuscarRuta(nombre)->DarDistancia(tropa, kDesde, kHasta, &entrada, &salida);
    }
    // The route MejorRutaDeConjunto chooses among the names; its answer goes to *resultado.
    const CRuta* Mejor(std::vector<const char*> nombres, int* resultado) {
        CRuta* ruta = nullptr;
        // -7 is a marker that no node index takes: if it is still there after the call, nothing
        // was written.
        int32_t entrada = -7;
        int32_t salida = -7;
        *resultado = registro.MejorRutaDeConjunto(tropa, kDesde, kHasta, nombres.data(),
                                                  static_cast<int32_t>(nombres.size()), &ruta,
                                                  &entrada, &salida);
        EXPECT_EQ(ruta == nullptr, entrada == -7) << "the indexes go out with the route";
        return ruta;
    }

    static constexpr TVector2D kDesde = {3.0f, 5.0f};
    static constexpr TVector2D kHasta = {16.0f, 5.0f};
    CTropa* tropa = nullptr;
    CRegistroRutas registro;
};

TEST_F(RegistroRutasTest, LookupsFindOnlyExactKeysAmongTheCountedRoutesOfAnActiveRegistry) {
    // A route that really holds -1 shows that the lookup refuses the value itself, not merely that
    // it finds no match.
    CRuta* sinId = Ruta("SinId", -1, {});
    registro.PonerNumRutasLeidas(registro.DarNumRutas());
    CRuta* sinContar = Ruta("SinContar", 5, {});
    ASSERT_EQ(registro.BuscarRuta("SinId"), sinId);
    ASSERT_EQ(sinId->DarId(), -1);
    EXPECT_EQ(registro.BuscarRutaPorId(3), registro.BuscarRuta("Rodeo"));
    EXPECT_EQ(registro.BuscarRutaPorId(-1), nullptr) << "-1 is no route's id";
    EXPECT_EQ(registro.BuscarRuta("recta"), nullptr) << "names differ in case";
    EXPECT_EQ(registro.BuscarRuta(nullptr), nullptr);
    EXPECT_EQ(registro.BuscarRutaPorId(5), nullptr) << "the bank did not count it";
    EXPECT_EQ(registro.BuscarRuta("SinContar"), nullptr);
    // The same route is found once counted, so the misses above came from the count alone.
    registro.PonerNumRutasLeidas(registro.DarNumRutas());
    EXPECT_EQ(registro.BuscarRutaPorId(5), sinContar);

    CRegistroRutas inactivo;
    EXPECT_FALSE(inactivo.EstaActivado());
    EXPECT_EQ(inactivo.BuscarRutaPorId(3), nullptr);
    EXPECT_EQ(inactivo.BuscarRuta("Recta"), nullptr);
    registro.End();
    EXPECT_FALSE(registro.EstaActivado());
    EXPECT_EQ(registro.BuscarRuta("Recta"), nullptr);
}

TEST_F(RegistroRutasTest, TheBestRouteOfASetIsTheFirstShortestThatServesTheTrip) {
    ASSERT_LT(Longitud("Recta"), Longitud("Rodeo"));
    // The tie cases below depend on this exact equality, which holds because both routes have the
    // same nodes.
    ASSERT_EQ(Longitud("Recta"), Longitud("Gemela"));
    // On a tie the order of the names decides: "Gemela" wins when listed first, although "Recta"
    // was registered before it. Unknown names and the route without nodes are passed over, and do
    // not end the search.
    const struct {
        std::vector<const char*> nombres;
        const char* elegida;  // null: none, and the answer 1
    } casos[] = {
        {{"Rodeo", "Recta"}, "Recta"},
        {{"Recta", "Rodeo"}, "Recta"},
        {{"Gemela", "Recta"}, "Gemela"},
        {{"Recta", "Gemela"}, "Recta"},
        {{"Nadie", "Rodeo", "Otra"}, "Rodeo"},
        {{"Vacia", "Rodeo"}, "Rodeo"},
        {{"Vacia"}, nullptr},
        {{"Nadie", "recta"}, nullptr},
    };
    for (const auto& c : casos) {
        std::string lista;
        for (const char* nombre : c.nombres) {
            lista += std::string(nombre) + " ";
        }
        SCOPED_TRACE(lista);
        int resultado = -1;
        const CRuta* ruta = Mejor(c.nombres, &resultado);
        EXPECT_EQ(resultado, c.elegida ? 0 : 1);
        EXPECT_EQ(ruta, c.elegida ? registro.BuscarRuta(c.elegida) : nullptr);
    }
    int resultado = -1;
    EXPECT_EQ(Mejor({}, &resultado), nullptr);
    EXPECT_EQ(resultado, 1);
}

TEST_F(RegistroRutasTest, TheBestRouteNearTheGoalNeedsARadiusAndARouteThatServes) {
    // Around (10, 10) the nearest stretch of any route is 5 cells off, beyond the radius of 2.
    // Around (16, 5) the ends of "Recta" and "Rodeo" both lie 1.41 away and the shorter route
    // wins. Around (16, 12) the last stretch of "Rodeo", along x = 15, passes 1 cell away, though
    // its nodes are 3.16 and 6.08 away.
    const struct {
        float radio;
        TVector2D hasta;
        const char* elegida;
    } casos[] = {
        {0.0f, kHasta, nullptr},
        {-1.0f, kHasta, nullptr},
        {2.0f, {10.0f, 10.0f}, nullptr},
        {2.0f, kHasta, "Recta"},
        {2.0f, {16.0f, 12.0f}, "Rodeo"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.radio) + " around " + std::to_string(c.hasta.x) + ", " +
                     std::to_string(c.hasta.z));
        // Starts from a real route, so a null afterwards shows that the call clears the pointer
        // when it finds none.
        CRuta* ruta = registro.BuscarRuta("Vacia");
        int32_t entrada = -1;
        int32_t salida = -1;
        const int resultado =
            registro.MejorRutaCercana(tropa, kDesde, c.hasta, c.radio, &ruta, &entrada, &salida);
        EXPECT_EQ(resultado, c.elegida ? 0 : 1);
        EXPECT_EQ(ruta, c.elegida ? registro.BuscarRuta(c.elegida) : nullptr);
    }
}

TEST_F(RegistroRutasTest, TheRoutesAreDrawnOnlyWhileTheDebugSwitchesAndTheRoutesViewAreOn) {
    const struct {
        uint32_t palabra;
        bool dibuja;
    } casos[] = {{0, false},
                 {DEPURACION_ACTIVA, false},
                 {DEPURACION_RUTAS, false},
                 {DEPURACION_ACTIVA | DEPURACION_RUTAS, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.palabra);
        // A new recorder for each case, so drawings from an earlier one cannot be counted.
        CContextoGrabador contexto;
        registro.Dibujar(&contexto, c.palabra);
        EXPECT_EQ(contexto.DeTipo(2).empty(), !c.dibuja);
    }
}

}  // namespace

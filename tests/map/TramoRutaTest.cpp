// Route sections: the straight sections around a turn and where their lines cross, and the saved
// forms of a section and of the path-search counters.
#include "map/TramoRuta.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/map/PuntoPrueba.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

using prueba::TBytesArchivo;

// The direction is fin minus inicio and is not normalised: (0, 0) to (4, 0) gives (4, 0), not (1,
// 0). The tests below compare against that full length, and fields not set here keep TTramoRuta's
// defaults.
TTramoRuta Tramo(int32_t tipo, TVector2D inicio, TVector2D fin) {
    TTramoRuta tramo;
    tramo.nTipo = tipo;
    tramo.vInicio = inicio;
    tramo.vFin = fin;
    tramo.vDireccion = fin.Diferencia(inicio);
    return tramo;
}

// A route list over sections the test keeps; nodes in the list's order.
class CRuta {
public:
    // The list stores addresses into the vector, so the links are added only once the vector holds
    // its final contents. Growing it later would move the sections and leave the links dangling.
    explicit CRuta(std::vector<TTramoRuta> nuevos) : tramos(std::move(nuevos)) {
        EXPECT_EQ(lista.Init(), 0);
        for (TTramoRuta& tramo : tramos) {
            EXPECT_NE(lista.Anyadir(&tramo), nullptr);
        }
    }
    // Follows indice links from the head with no bounds check, so indice must be below the number
    // of sections given to the constructor.
    const TNodoTramo* Nodo(int indice) const {
        const TNodoTramo* nodo = lista.DarCabeza();
        for (int i = 0; i < indice; i++) {
            nodo = nodo->siguiente;
        }
        return nodo;
    }

private:
    std::vector<TTramoRuta> tramos;
    CLista<TTramoRuta*> lista;
};

// EXPECT_FLOAT_EQ allows for rounding in the last places, and que names the value in a failure, as
// one test checks several points in a row.
void EsperarPunto(const TVector2D& punto, TVector2D esperado, const char* que) {
    EXPECT_FLOAT_EQ(punto.x, esperado.x) << que;
    EXPECT_FLOAT_EQ(punto.z, esperado.z) << que;
}

// The first line runs along z = 0 and the second along x = 6, so they cross at (6, 0). That point
// lies on neither section: it is past the end (4, 0) and before the start (6, 2), so the lines
// must be extended.
TEST(TramosRectosVecinosTest, WaypointsAreSkippedAndTheLinesCross) {
    CRuta ruta({Tramo(TRAMO_RECTO, P(0, 0), P(4, 0)), Tramo(TRAMO_PUNTO, P(4, 0), P(5, 1)),
                Tramo(TRAMO_GIRO, P(5, 1), P(5, 1)), Tramo(TRAMO_PUNTO, P(5, 1), P(6, 2)),
                Tramo(TRAMO_RECTO, P(6, 2), P(6, 6))});
    TVector2D direccionAntes, finAntes, inicioAntes, direccionDespues, finDespues, inicioDespues;
    TVector2D cruce;
    const TNodoTramo* nodoAntes = nullptr;
    const TNodoTramo* nodoDespues = nullptr;
    // Node 2 is the turn. Nodes 1 and 3 are waypoints, so the straight neighbours are found two
    // links away on each side, at nodes 0 and 4.
    ASSERT_TRUE(DarTramosRectosVecinos(ruta.Nodo(2), &direccionAntes, &finAntes, &inicioAntes,
                                       &nodoAntes, &direccionDespues, &finDespues,
                                       &inicioDespues, &nodoDespues, &cruce));
    EsperarPunto(direccionAntes, P(4, 0), "direction before");
    EsperarPunto(finAntes, P(4, 0), "end before");
    EsperarPunto(inicioAntes, P(0, 0), "start before");
    EsperarPunto(direccionDespues, P(0, 4), "direction after");
    EsperarPunto(finDespues, P(6, 6), "end after");
    EsperarPunto(inicioDespues, P(6, 2), "start after");
    EsperarPunto(cruce, P(6, 0), "crossing");
    EXPECT_EQ(nodoAntes, ruta.Nodo(0));
    EXPECT_EQ(nodoDespues, ruta.Nodo(4));

    // One side alone.
    TVector2D soloFin;
    // Any output may be null when it isn't wanted; asking for a single value of the section after
    // is a valid question.
    ASSERT_TRUE(DarTramosRectosVecinos(ruta.Nodo(2), nullptr, nullptr, nullptr, nullptr,
                                       nullptr, &soloFin, nullptr, nullptr, nullptr));
    EsperarPunto(soloFin, P(6, 6), "end after alone");
}

TEST(TramosRectosVecinosTest, ATurnAtTheHeadHasNothingBefore) {
    CRuta ruta({Tramo(TRAMO_GIRO, P(0, 0), P(0, 0)), Tramo(TRAMO_RECTO, P(0, 0), P(3, 0))});
    // The value (-7, -7) belongs to no section here, so a write by the failed call would show.
    TVector2D finAntes = P(-7, -7);
    const TNodoTramo* nodoAntes = nullptr;
    EXPECT_FALSE(DarTramosRectosVecinos(ruta.Nodo(0), nullptr, &finAntes, nullptr, &nodoAntes,
                                        nullptr, nullptr, nullptr, nullptr, nullptr));
    EsperarPunto(finAntes, P(-7, -7), "untouched");
    EXPECT_EQ(nodoAntes, nullptr);
    // The side after still answers.
    TVector2D finDespues;
    // The end before is asked for again and still can't be given, but one side that answers is
    // enough for true.
    EXPECT_TRUE(DarTramosRectosVecinos(ruta.Nodo(0), nullptr, &finAntes, nullptr, nullptr,
                                       nullptr, &finDespues, nullptr, nullptr, nullptr));
    EsperarPunto(finDespues, P(3, 0), "end after");
}

// The sections lie on z = 0 and z = 2, so their lines never meet. The call still returns true
// because both sides were found; a caller who needs the crossing has to preset it to tell that
// nothing was written.
TEST(TramosRectosVecinosTest, ParallelSectionsLeaveTheCrossingAsItWas) {
    CRuta ruta({Tramo(TRAMO_RECTO, P(0, 0), P(4, 0)), Tramo(TRAMO_GIRO, P(4, 0), P(6, 2)),
                Tramo(TRAMO_RECTO, P(6, 2), P(10, 2))});
    TVector2D d1, f1, d2, f2;
    TVector2D cruce = P(-1, -1);
    EXPECT_TRUE(DarTramosRectosVecinos(ruta.Nodo(1), &d1, &f1, nullptr, nullptr, &d2, &f2,
                                       nullptr, nullptr, &cruce));
    EsperarPunto(cruce, P(-1, -1), "crossing");
}

TEST(TramosRectosVecinosTest, RefusedQuestions) {
    // Node 1 has a straight section on each side and their lines cross, so the refusals below come
    // from the arguments and not from the route.
    CRuta ruta({Tramo(TRAMO_RECTO, P(0, 0), P(4, 0)), Tramo(TRAMO_GIRO, P(4, 0), P(4, 0)),
                Tramo(TRAMO_RECTO, P(4, 0), P(4, 4))});
    TVector2D d1, f1, d2, f2, cruce;
    // A section that is no turn.
    EXPECT_FALSE(DarTramosRectosVecinos(ruta.Nodo(0), &d1, &f1, nullptr, nullptr, &d2, &f2,
                                        nullptr, nullptr, &cruce));
    EXPECT_FALSE(DarTramosRectosVecinos(nullptr, &d1, &f1, nullptr, nullptr, &d2, &f2, nullptr,
                                        nullptr, &cruce));
    // Nothing asked for.
    EXPECT_FALSE(DarTramosRectosVecinos(ruta.Nodo(1), nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, nullptr));
    // A crossing without one of the four values it needs.
    EXPECT_FALSE(DarTramosRectosVecinos(ruta.Nodo(1), &d1, &f1, nullptr, nullptr, &d2, nullptr,
                                        nullptr, nullptr, &cruce));
    // Here the direction before is the one left out; the call above left out the end after. The
    // crossing needs a direction and a point from both lines.
    EXPECT_FALSE(DarTramosRectosVecinos(ruta.Nodo(1), nullptr, &f1, nullptr, nullptr, &d2, &f2,
                                        nullptr, nullptr, &cruce));
}

// A world whose map has one fortress with section 31 of two walkway segments.
class TramoRutaGuardadoTest : public ::testing::Test {
protected:
    // The world is reset and its map sized before the fortress goes in, since the fortress is
    // initialised against that map. The saved references are ids, so the loader can only find
    // section 31 again through the world set on the context at the end.
    void SetUp() override {
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, 20, 20), 0);
        auto* fortaleza = new CFortaleza;
        fortaleza->Init(&mundo.DarMapa(), 0, P(2, 2), P(10, 10));
        ASSERT_EQ(mundo.DarMapa().DarFortalezas().Insertar(fortaleza, -1), 0);
        muralla = new CMuralla;
        muralla->id = 31;
        ASSERT_EQ(fortaleza->AnyadirMuralla(muralla), 0);
        for (int i = 0; i < 2; i++) {
            auto* segmento = new CSegmentoMuralla;
            // Segment 0 runs from (2, 2.5) to (6, 2.5) and segment 1 from (6, 2.5) to (10, 2.5),
            // so they meet end to end.
            segmento->PonerExtremos(P(2.0f + 4.0f * i, 2.5f), P(6.0f + 4.0f * i, 2.5f));
            ASSERT_EQ(muralla->AnyadirSegmento(segmento), 0);
        }
        contexto.PonerMundo(&mundo);
    }
    // A test writes only some of these files; the result of remove is ignored, so a name that was
    // never written does no harm.
    void TearDown() override {
        for (const char* nombre : {"a", "b", "corto"}) {
            std::remove(Ruta(nombre).c_str());
        }
    }

    static std::string Ruta(const char* nombre) { return prueba::RutaTemporal("tramo", nombre); }
    // One helper serves both directions, with escribir choosing between writing and reading, just
    // as SerializarTramoRuta does both. The tests take 0 as success and 1 as failure.
    int Pasar(const char* nombre, bool escribir, TTramoRuta* tramo) {
        return prueba::Pasar(Ruta(nombre), escribir, [&](CArchivo* archivo) {
            return SerializarTramoRuta(tramo, archivo, &contexto);
        });
    }
    // Every field apart, the flags and the wall references included.
    TTramoRuta Completo() {
        // Nearly every field gets its own value, so two fields swapped in the saved form would
        // change the bytes. The direction comes out as (2, 0).
        TTramoRuta tramo = Tramo(TRAMO_RECTO, P(1.5f, 2.5f), P(3.5f, 2.5f));
        tramo.vCentro.x = 0.25f;
        tramo.vCentro.z = -0.5f;
        tramo.fRadio = 7.0f;
        tramo.fAngulo = 1.0f;
        tramo.fAnguloInicio = 8.0f;
        tramo.fAnguloFin = 9.0f;
        // The flags hold three different bytes, none of them 1, so a save that reordered them or
        // reduced them to 0 or 1 would be caught.
        tramo.bTramoCerrado = 0x11;
        tramo.bSaltar = 0x22;
        tramo.bVelocidadPropia = 0x33;
        tramo.pMuralla = muralla;
        tramo.nIdEntrada = 5;
        // The second segment is used so that the saved place is 1 and can't be mistaken for a zero
        // left by default.
        tramo.pUnion = muralla->segmentos[1];
        tramo.fVelocidadTramo = -2.0f;
        return tramo;
    }

    CMundo mundo;
    CMuralla* muralla = nullptr;
    CContextoSerializacion contexto;
};

// Little-endian bytes of a float.
void AnyadirFloat(TBytesArchivo* bytes, float valor) {
    uint32_t bits = 0;
    static_assert(sizeof bits == sizeof valor);
    std::memcpy(&bits, &valor, sizeof bits);
    prueba::Anyadir32(bytes, bits);
}

// The form is 85 bytes long: the type at 0, twelve floats from 4 to 51, the first flag at 52, the
// wall reference at 53, three words from 58, the joint at 70, the other two flags at 79 and 80,
// and the last float at 81.
TEST_F(TramoRutaGuardadoTest, TheSavedFormIsFieldByFieldWithTheFlagsFirstThirdSecond) {
    TTramoRuta tramo = Completo();
    ASSERT_EQ(Pasar("a", true, &tramo), 0);
    TBytesArchivo esperado;
    prueba::Anyadir32(&esperado, TRAMO_RECTO);
    // These are the start, end, direction and centre, as x and z pairs.
    for (float valor : {1.5f, 2.5f, 3.5f, 2.5f, 2.0f, 0.0f, 0.25f, -0.5f}) {
        AnyadirFloat(&esperado, valor);
    }
    for (float valor : {7.0f, 1.0f, 8.0f, 9.0f}) {
        AnyadirFloat(&esperado, valor);
    }
    esperado.push_back(0x11);
    esperado.push_back(1);  // the wall section is there: its id follows
    prueba::Anyadir32(&esperado, 31);
    // The middle word is nIdEntrada, 5 in this section; the words on either side of it are saved
    // as 0xFFFFFFFF.
    for (uint32_t indice : {0xFFFFFFFFu, 5u, 0xFFFFFFFFu}) {
        prueba::Anyadir32(&esperado, indice);
    }
    esperado.push_back(1);  // the joint: its section's id and its place there
    prueba::Anyadir32(&esperado, 31);
    prueba::Anyadir32(&esperado, 1);
    // The third flag, bVelocidadPropia, goes before the second, bSaltar. Putting them in the order
    // of the fields would break the saved form.
    esperado.push_back(0x33);
    esperado.push_back(0x22);
    AnyadirFloat(&esperado, -2.0f);
    EXPECT_EQ(prueba::Leer(Ruta("a")), esperado);
}

TEST_F(TramoRutaGuardadoTest, SaveLoadSaveGivesTheSameSectionAndBytes) {
    // The second section sets neither wall nor joint, so the form without those references makes
    // the round trip too.
    TTramoRuta tramos[] = {Completo(), Tramo(TRAMO_GIRO, P(1, 1), P(1, 1))};
    for (TTramoRuta& tramo : tramos) {
        ASSERT_EQ(Pasar("a", true, &tramo), 0);
        TTramoRuta cargado;
        cargado.pMuralla = muralla;  // a load replaces what was there
        ASSERT_EQ(Pasar("a", false, &cargado), 0);
        EXPECT_EQ(cargado.nTipo, tramo.nTipo);
        EXPECT_EQ(cargado.pMuralla, tramo.pMuralla);
        EXPECT_EQ(cargado.pUnion, tramo.pUnion);
        EXPECT_EQ(cargado.bTramoCerrado, tramo.bTramoCerrado);
        EXPECT_EQ(cargado.bSaltar, tramo.bSaltar);
        EXPECT_EQ(cargado.bVelocidadPropia, tramo.bVelocidadPropia);
        EXPECT_EQ(cargado.nIdEntrada, tramo.nIdEntrada);
        // Saving the loaded section again and comparing bytes covers the fields not compared
        // above, such as the points, the radius and the angles.
        ASSERT_EQ(Pasar("b", true, &cargado), 0);
        EXPECT_EQ(prueba::Leer(Ruta("a")), prueba::Leer(Ruta("b")));
    }
}

TEST_F(TramoRutaGuardadoTest, DamagedFormsFailWithOne) {
    TTramoRuta tramo = Completo();
    ASSERT_EQ(Pasar("a", true, &tramo), 0);
    const TBytesArchivo bytes = prueba::Leer(Ruta("a"));
    TTramoRuta cargado;
    // Each proper prefix is tried, from the empty file up to 84 of the 85 bytes, so a cut inside
    // any field has to be noticed.
    for (size_t longitud = 0; longitud < bytes.size(); longitud++) {
        prueba::Escribir(Ruta("corto"), TBytesArchivo(bytes.begin(), bytes.begin() + longitud));
        EXPECT_EQ(Pasar("corto", false, &cargado), 1) << longitud << " of " << bytes.size();
    }
    // The wall section's id at 54, the joint's section id at 71 and its place at 75.
    struct Danyo {
        size_t posicion;
        uint8_t valor;
    };
    // Each change replaces the low byte of a little-endian word. Id 31 becomes 99, which no wall
    // section has; place 1 becomes 2, the first past the two segments, or 255.
    for (const Danyo& danyo : {Danyo{54, 99}, Danyo{71, 99}, Danyo{75, 2}, Danyo{75, 0xFF}}) {
        TBytesArchivo roto = bytes;
        roto[danyo.posicion] = danyo.valor;
        prueba::Escribir(Ruta("corto"), roto);
        EXPECT_EQ(Pasar("corto", false, &cargado), 1) << danyo.posicion;
    }
}

TEST_F(TramoRutaGuardadoTest, AMissingSectionArchiveOrContextFails) {
    TTramoRuta tramo;
    TContadoresCamino contadores;
    EXPECT_EQ(prueba::Pasar(Ruta("a"), true,
                            [&](CArchivo* a) { return SerializarTramoRuta(nullptr, a, &contexto); }),
              1);
    EXPECT_EQ(SerializarTramoRuta(&tramo, nullptr, &contexto), 1);
    EXPECT_EQ(prueba::Pasar(Ruta("a"), true,
                            [&](CArchivo* a) { return SerializarTramoRuta(&tramo, a, nullptr); }),
              1);
    EXPECT_EQ(SerializarContadoresCamino(&contadores, nullptr, &contexto), 1);
    // The counters hold no references to the world, yet a null context is refused here just as it
    // is for a section.
    EXPECT_EQ(prueba::Pasar(Ruta("a"), true,
                            [&](CArchivo* a) {
                                return SerializarContadoresCamino(&contadores, a, nullptr);
                            }),
              1);
}

TEST_F(TramoRutaGuardadoTest, CountersAreThreeWordsInOrder) {
    // Three different values show the order: visitados first, then maximoPorVisitar, then
    // abiertos.
    TContadoresCamino contadores{3, 40, 500};
    auto pasar = [&](bool escribir, TContadoresCamino* c) {
        return prueba::Pasar(Ruta("a"), escribir, [&](CArchivo* a) {
            return SerializarContadoresCamino(c, a, &contexto);
        });
    };
    ASSERT_EQ(pasar(true, &contadores), 0);
    TBytesArchivo esperado;
    for (uint32_t valor : {3u, 40u, 500u}) {
        prueba::Anyadir32(&esperado, valor);
    }
    ASSERT_EQ(prueba::Leer(Ruta("a")), esperado);
    TContadoresCamino cargados;
    ASSERT_EQ(pasar(false, &cargados), 0);
    EXPECT_EQ(cargados.visitados, 3);
    EXPECT_EQ(cargados.maximoPorVisitar, 40);
    EXPECT_EQ(cargados.abiertos, 500);
    // Eleven of the twelve bytes remain, so the first two words are whole and the last one is cut
    // short.
    prueba::Escribir(Ruta("a"), TBytesArchivo(esperado.begin(), esperado.end() - 1));
    EXPECT_EQ(pasar(false, &cargados), 1);
}

}  // namespace

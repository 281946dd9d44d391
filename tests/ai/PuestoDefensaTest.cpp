// The defence posts of a managed village: the group's troops sorted by forest and open-field
// class, the choice of the most under-served post a troop may hold, the raised points near a
// post, the walk to a free cell, and the post's saved form.
#include "ai/tactics/PuestoDefensa.h"
#include "ai/tactics/TacticaGestionPueblo2.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/ai/PuestosPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/map/MapaAscii.h"
#include "world/AlturasTerreno.h"
#include "world/MapaAlturas.h"

namespace {

// The village management's post helpers, under a short name.
using Gestion = CTacticaGestionPueblo2;

// One post as the choice sees it: the three marks, then the power already sent and the power
// wanted. The braces in the table below fill it in this order.
struct TPuestoCaso {
    bool marcaA;
    bool marcaB;
    bool marcaC;
    int32_t enviada;
    int32_t deseada;
};

// The key of the post chosen among the case's posts; -1 for none.
int32_t Elegir(const std::vector<TPuestoCaso>& casos, bool a, bool b, bool c) {
    // The expected numbers in the table are positions in the case's list, so the test relies on
    // Anyadir giving out keys that count from 0 in the order of the calls.
    TPuestosPrueba puestos;
    for (const TPuestoCaso& caso : casos) {
        TPuestoDefensa* puesto = puestos.Anyadir();
        puesto->marcaA = caso.marcaA;
        puesto->marcaB = caso.marcaB;
        puesto->marcaC = caso.marcaC;
        puesto->potenciaEnviada = caso.enviada;
        puesto->potenciaDeseada = caso.deseada;
    }
    // The key is handed back instead of the pointer because the posts belong to this call and end
    // with it.
    const TPuestoDefensa* elegido = ElegirPuesto(puestos.lista, a, b, c);
    return elegido ? elegido->clave : -1;
}

// Each post scores sent minus wanted, and the lowest score wins among the posts whose marks are
// all allowed. 500 - 600 = -100 loses to 0 - 300 = -300, and with both posts over-served 900 - 100
// = 800 loses to 700 - 100 = 600. In the first case the marked posts score -900 but are barred, so
// the unmarked one at -100 is taken. An allowed mark only admits posts; it doesn't require the
// mark, as the last-but-one cases with every argument false and the A cases show together.
TEST(ElegirPuestoTest, TheLeastServedAcceptablePostWinsAndTheFirstOnTies) {
    struct TCaso {
        const char* nombre;
        std::vector<TPuestoCaso> puestos;
        bool a, b, c;
        int32_t esperado;
    } casos[] = {
        {"every argument false: only unmarked posts",
         {{true, false, false, 0, 900}, {false, true, false, 0, 900}, {false, false, true, 0, 900},
          {false, false, false, 0, 100}},
         false, false, false, 3},
        {"no unmarked post: none", {{true, false, false, 0, 0}, {false, false, true, 0, 0}},
         false, false, false, -1},
        {"allowing A admits forest posts",
         {{true, false, false, 0, 900}, {false, false, false, 0, 100}}, true, false, false, 0},
        {"a post marked A and B needs both",
         {{true, true, false, 0, 900}, {false, false, false, 0, 1}}, true, false, false, 1},
        {"the smallest sent minus wanted",
         {{false, false, false, 500, 600}, {false, false, false, 0, 300}}, false, false, false, 1},
        {"ties keep the first", {{false, false, false, 100, 200}, {false, false, false, 0, 100}},
         false, false, false, 0},
        {"an over-served post can still be the least over-served",
         {{false, false, false, 900, 100}, {false, false, false, 700, 100}}, false, false, false, 1},
        {"no posts: none", {}, true, true, true, -1},
    };
    // The case's name goes into the failure message, since the cases share one expectation.
    for (const TCaso& caso : casos) {
        EXPECT_EQ(Elegir(caso.puestos, caso.a, caso.b, caso.c), caso.esperado) << caso.nombre;
    }
}

// Heights on a 64 x 64 grid, flat at 0 but for the raised cells a case sets.
class PuntoElevadoTest : public ::testing::Test {
protected:
    // The assertion is fatal, so a grid that can't be set up stops the test before its body runs.
    void SetUp() override { ASSERT_EQ(alturas.Init(64, 64), 0); }
    CAlturasTerreno alturas;
    // A at (0, 0), B at (60, 0), C at (30, 30).
    const TTernaCasillas area{0, 0, 60, 0, 30, 30, 1};
};

// A candidate counts as raised only when it stands more than 1.0 above C, and the nearest raised
// one must lie under 15 cells from A, B or C. With C at 2.5, a cell at 3.0 is only 0.5 higher and
// fails. Among cells 10, 4 and 1 away from C, the last is just 0.5 high, so the one 4 away wins
// with index 1. The cell at (3, 0) is about 40 from C but 3 from A, which is enough.
TEST_F(PuntoElevadoTest, ACandidateMustBeRaisedAboveCAndCloserThanFifteen) {
    struct TCaso {
        const char* nombre;
        std::vector<TPuntoCasilla> candidatos;
        // Runs parallel to the candidates and is read with the same index, so both lists need the
        // same length.
        std::vector<float> alturasCandidatos;
        float alturaC;
        bool esperado;
        // The index can be set although the search fails: at 15 cells the raised candidate is
        // still reported as 0 with a false result. Only when nothing is raised does it stay at -1,
        // so callers have to go by the result and not by the index.
        int32_t indice;
    } casos[] = {
        {"14 cells from C", {{44, 30}}, {2.0f}, 0.0f, true, 0},
        {"15 cells from C", {{45, 30}}, {2.0f}, 0.0f, false, 0},
        {"exactly 1.0 above C", {{32, 30}}, {1.0f}, 0.0f, false, -1},
        {"just above the threshold", {{32, 30}}, {1.01f}, 0.0f, true, 0},
        {"the threshold follows C's height", {{32, 30}}, {3.0f}, 2.5f, false, -1},
        {"the nearest raised one", {{40, 30}, {34, 30}, {31, 30}}, {2.0f, 2.0f, 0.5f}, 0.0f, true,
         1},
        {"far from C, near A", {{3, 0}}, {2.0f}, 0.0f, true, 0},
        {"far from C, near B", {{57, 2}}, {2.0f}, 0.0f, true, 0},
        {"no candidate", {}, {}, 0.0f, false, -1},
    };
    for (const TCaso& caso : casos) {
        // Every case starts from a newly set up grid, so cells raised by an earlier one don't
        // carry over.
        ASSERT_EQ(alturas.Init(64, 64), 0);
        // The third corner of the area is C, whose height sets the threshold for all candidates.
        alturas.PonerAlturaCasilla(area.x3, area.y3, caso.alturaC);
        CLista<TPuntoCasilla> lista;
        for (size_t i = 0; i < caso.candidatos.size(); ++i) {
            alturas.PonerAlturaCasilla(caso.candidatos[i].x, caso.candidatos[i].y,
                                       caso.alturasCandidatos[i]);
            (void)lista.Anyadir(caso.candidatos[i]);
        }
        const CMapaAlturas mapa(&alturas);
        int32_t indice = -1;
        // The same case goes through both forms of the search: this one takes a vector and gives
        // an index, the one below takes a list and gives the cell itself.
        EXPECT_EQ(Gestion::BuscarPuntoElevadoEnVector(mapa, caso.candidatos, area, &indice),
                  caso.esperado)
            << caso.nombre;
        EXPECT_EQ(indice, caso.indice) << caso.nombre;
        TPuntoCasilla punto{-1, -1};
        EXPECT_EQ(Gestion::BuscarPuntoElevado(mapa, lista, area, &punto), caso.esperado)
            << caso.nombre;
        // The cell is written even when the nearest raised one is too far and the result is false,
        // so this check depends on the index and not on the expected result.
        if (caso.indice >= 0) {
            EXPECT_EQ(punto, caso.candidatos[static_cast<size_t>(caso.indice)]) << caso.nombre;
        }
    }
}

class PuestoDefensaMundoTest : public BatallonPrueba {};

TEST_F(PuestoDefensaMundoTest, EachTroopGoesToTheFirstClassThatHoldsIt) {
    // Velites are in both BOSQUE_MELEE and BOSQUE_DISTANCIA, equites in CABALLERIA_NOBOSQUE and
    // EX_CAMPO_ABIERTO; the scout is in no class.
    CTropa* velite = Tropa(roma, "VELITE", 10, 10);
    CTropa* equite = Tropa(roma, "EQUITE", 12, 10, 4, "EQUITE_LINEA");
    CTropa* legionario = Romana(14, 10);
    CTropa* sagitario = Tropa(roma, "SAGITARIO", 16, 10);
    CTropa* explorador = Tropa(roma, "EXPLORADOR_ROMANO", 18, 10, 1);
    CBatallon* grupo = Grupo({velite, equite, legionario, sagitario, explorador});
    TTropasPorClase clases;
    // The lists are prepared before the sorting fills them and emptied again at the end of the
    // test.
    PrepararTropasPorClase(&clases);
    const int32_t total = Gestion::ClasificarTropas(*grupo, cerebro->DarDefTipoTropa(), &clases);
    // The returned total is the power of the whole group, including the scout that fits no class
    // and lands in CLASE_OTRAS.
    EXPECT_EQ(total, PotenciaTropa(velite) + PotenciaTropa(equite) + PotenciaTropa(legionario) +
                         PotenciaTropa(sagitario) + PotenciaTropa(explorador));
    const std::vector<std::pair<int, CTropa*>> esperadas = {
        {CLASE_CABALLERIA_NOBOSQUE, equite}, {CLASE_EX_CAMPO_ABIERTO, sagitario},
        {CLASE_BOSQUE_MELEE, velite},        {CLASE_BOSQUE_MELEE_BLINDADA, legionario},
        {CLASE_OTRAS, explorador},
    };
    int32_t listadas = 0;
    for (const CLista<CTropa*>& lista : clases.listas) {
        listadas += lista.DarNumElementos();
    }
    // Five entries over all the lists, together with one in each of the five expected lists, prove
    // that a troop in two classes is listed only once.
    EXPECT_EQ(listadas, 5);
    for (const auto& [clase, tropa] : esperadas) {
        // Fatal, because the next line reads through the head of the list, which an empty list may
        // not have.
        ASSERT_EQ(clases.listas[clase].DarNumElementos(), 1) << clase;
        EXPECT_EQ(clases.listas[clase].DarCabeza()->elemento, tropa) << clase;
    }
    VaciarTropasPorClase(&clases);
    for (const CLista<CTropa*>& lista : clases.listas) {
        EXPECT_EQ(lista.DarNumElementos(), 0);
    }
}

TEST_F(PuestoDefensaMundoTest, TheWalkStopsOnTheFirstFreeCellTowardsTheTarget) {
    // Deep water from x = 20 to 24 on row 30.
    for (int x = 20; x <= 24; ++x) {
        // PonerCasilla takes the row first and then the column, the reverse of TCelda, which is
        // written x first.
        mundo.DarMapa().PonerCasilla(30, x, TCasillaLogica{{PalabraDeCaracter('~'),
                                                           PalabraDeCaracter('~')}});
    }
    // A mask with one bit per terrain kind; a cell whose kind is in it doesn't count as free.
    const uint32_t agua = 1u << AGUA_PROFUNDA;
    struct TCaso {
        const char* nombre;
        TCelda inicio;
        TCelda objetivo;
        TCelda esperada;
        bool libre;
    } casos[] = {
        {"a free start stays", {10, 30}, {40, 30}, {10, 30}, true},
        {"out of the water towards the target", {21, 30}, {40, 30}, {25, 30}, true},
        {"the other way", {23, 30}, {0, 30}, {19, 30}, true},
        {"no free cell on the way: the target", {21, 30}, {24, 30}, {24, 30}, false},
    };
    for (const TCaso& caso : casos) {
        TCelda celda = caso.inicio;
        // The cell is both the start and the answer. From x = 21 towards 40 the walk passes 22, 23
        // and 24, all water, and stops at 25; from 23 towards 0 it stops at 19. With the target at
        // 24 it ends there, still in the water, so the false result is the only sign that the cell
        // can't be used.
        EXPECT_EQ(Gestion::BuscarCasillaLibreHacia(mundo.DarMapa(), &celda, caso.objetivo, 0, agua,
                                                   false),
                  caso.libre)
            << caso.nombre;
        EXPECT_EQ(celda, caso.esperada) << caso.nombre;
    }
    CTropa* tropa = Romana(5, 5);
    TCelda celda{22, 30};
    // This form takes the troop in place of a terrain mask. Going down the column from row 30, the
    // first cell off the water is row 31.
    EXPECT_TRUE(Gestion::BuscarCasillaLibreParaTropa(mundo.DarMapa(), &celda, {22, 40}, tropa));
    EXPECT_EQ(celda, (TCelda{22, 31}));
}

// The village is at (30, 30). The Roman 10 cells away is listed, the one 26 away is not, and the
// German under 3 cells away is left out for its side. The group's member at (60, 60) is about 42
// away and still gets in through the group. The near Roman belongs to the group too but appears
// once, in its place from the first pass, and the 12345 put in beforehand is gone.
TEST_F(PuestoDefensaMundoTest, NearbyTroopsAreTheSidesWithinTwentyFiveThenTheGroups) {
    CTropa* cerca = Romana(30, 40);
    Romana(30, 56);  // 26 from the village
    Germana(32, 32);
    CTropa* miembroLejano = Romana(60, 60);
    CBatallon* grupo = Grupo({miembroLejano, cerca});
    CLista<int32_t> lista;
    (void)lista.Anyadir(12345);
    Gestion::ListarTropasCercanas(&mundo, *grupo, roma, CrearVector2D(30.0f, 30.0f), &lista);
    std::vector<int32_t> ids;
    for (const auto* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
        ids.push_back(nodo->elemento);
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{cerca->DarHandle(), miembroLejano->DarHandle()}));
}

// --- the saved form ---

int Pasar(TPuestoDefensa* puesto, const std::string& ruta, bool escribir) {
    CContextoSerializacion contexto;
    return prueba::Pasar(ruta, escribir, [&](CArchivo* archivo) {
        return SerializarPuestoDefensa(puesto, archivo, &contexto);
    });
}

// Passes posts through a real file named after the running test, so tests don't share one. Guardar
// returns the bytes written, and Cargar writes the given bytes over that file before reading,
// which lets a test load a record it has altered.
class PuestoDefensaGuardadoTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* caso = ::testing::UnitTest::GetInstance()->current_test_info();
        ruta = prueba::RutaTemporal("puesto_defensa", caso->name());
    }
    void TearDown() override { std::remove(ruta.c_str()); }
    prueba::TBytesArchivo Guardar(TPuestoDefensa* puesto) {
        EXPECT_EQ(Pasar(puesto, ruta, true), 0);
        return prueba::Leer(ruta);
    }
    int Cargar(TPuestoDefensa* puesto, const prueba::TBytesArchivo& bytes) {
        prueba::Escribir(ruta, bytes);
        return Pasar(puesto, ruta, false);
    }
    std::string ruta;
};

TEST_F(PuestoDefensaGuardadoTest, AnEmptyPostSavesItsFieldsAndThreeZeroCounts) {
    TPuestoDefensa puesto;
    puesto.clave = 7;
    // Different numbers in each field, so that swapped fields would show in the bytes.
    puesto.area = TTernaCasillas{1, 2, 3, 4, 5, 6, -9};
    puesto.marcaA = true;
    puesto.valor = -1500.5f;
    puesto.porcentaje = 48;
    const prueba::TBytesArchivo bytes = Guardar(&puesto);
    // key, mark C, the area, marks A and B, value, share, sent, wanted, three counts.
    ASSERT_EQ(bytes.size(), 4u + 1 + 28 + 1 + 1 + 4 + 12 + 12);
    // Numbers are stored low byte first, so a small value shows in the first byte of its field.
    EXPECT_EQ(bytes[0], 7);
    EXPECT_EQ(bytes[4], 0);   // mark C
    EXPECT_EQ(bytes[5], 1);   // A's x
    EXPECT_EQ(bytes[33], 1);  // mark A
    EXPECT_EQ(bytes[34], 0);  // mark B
    EXPECT_EQ(prueba::TBytesArchivo(bytes.end() - 12, bytes.end()),
              prueba::TBytesArchivo(12, 0));
}

TEST_F(PuestoDefensaGuardadoTest, AFullPostComesBackAsItWasSaved) {
    TPuestoDefensa puesto;
    puesto.clave = 3;
    puesto.marcaC = true;
    puesto.area = TTernaCasillas{10, 11, 12, 13, 14, 15, 5};
    puesto.marcaB = true;
    puesto.valor = 250.0f;
    puesto.porcentaje = 17;
    puesto.potenciaEnviada = 400;
    puesto.potenciaDeseada = 510;
    (void)puesto.tropas.Anyadir(41);
    (void)puesto.tropas.Anyadir(42);
    ASSERT_EQ(puesto.valores.Init(0, kPasoVectorDinamico), 0);
    // The values are expected back in this order, and a negative one is valid and must survive the
    // trip.
    for (float d : {-1.0f, 12.5f, 40.0f}) {
        ASSERT_EQ(puesto.valores.Insertar(d, -1), 0);
    }
    (void)puesto.tropasEnPunto.Anyadir(TTropaEnPosicion{43, CrearVector2D(20.0f, 21.0f), 0.5f});
    const prueba::TBytesArchivo bytes = Guardar(&puesto);

    TPuestoDefensa leido;
    (void)leido.tropas.Anyadir(99);  // a load replaces what was there
    // The vector of values in the new post was never set up by the test, so the load has to do
    // that itself.
    ASSERT_EQ(Cargar(&leido, bytes), 0);
    EXPECT_EQ(leido.clave, 3);
    EXPECT_TRUE(leido.marcaC);
    EXPECT_FALSE(leido.marcaA);
    EXPECT_TRUE(leido.marcaB);
    EXPECT_EQ(leido.area, puesto.area);
    EXPECT_EQ(leido.potenciaDeseada, 510);
    ASSERT_EQ(leido.tropas.DarNumElementos(), 2);
    EXPECT_EQ(leido.tropas.DarCabeza()->elemento, 41);
    ASSERT_EQ(leido.valores.DarNumElementos(), 3);
    EXPECT_EQ(leido.valores[1], 12.5f);
    ASSERT_EQ(leido.tropasEnPunto.DarNumElementos(), 1);
    EXPECT_EQ(leido.tropasEnPunto.DarCabeza()->elemento.idTropa, 43);
    // Saving the loaded post again and comparing all the bytes covers what isn't checked one by
    // one above, such as the value, the share, the power sent and the second troop.
    EXPECT_EQ(Guardar(&leido), bytes);
}

TEST_F(PuestoDefensaGuardadoTest, DamagedRecordsFailWithoutACrash) {
    TPuestoDefensa puesto;
    (void)puesto.tropas.Anyadir(41);
    ASSERT_EQ(puesto.valores.Init(0, kPasoVectorDinamico), 0);
    ASSERT_EQ(puesto.valores.Insertar(3.0f, -1), 0);
    const prueba::TBytesArchivo bytes = Guardar(&puesto);
    // Offset of the first count, after the fixed fields: 4 + 1 + 28 + 1 + 1 + 4 + 12 = 51. It
    // moves if the saved form changes.
    constexpr size_t kCuentaTropas = 51;
    // Skips the 4-byte troop count and the one 4-byte troop saved above, giving 59. The single
    // value follows at 63 and the count of fixed places at 67, the last 4 of the 71 bytes. The
    // post must keep exactly one troop and one value for these offsets to hold.
    constexpr size_t kCuentaValores = kCuentaTropas + 8;
    struct TCaso {
        const char* nombre;
        size_t posicion;
        uint32_t valor;
    } casos[] = {
        {"troops beyond the bytes left", kCuentaTropas, 1000000},
        {"a negative troop count", kCuentaTropas, 0xFFFFFFFFu},
        {"distances beyond the bytes left", kCuentaValores, 0x7FFFFFFFu},
        {"a distance that is no number", kCuentaValores + 4, 0x7FC00000u},
        {"fixed places beyond the bytes left", kCuentaValores + 8, 2},
    };
    for (const TCaso& caso : casos) {
        prueba::TBytesArchivo danyados = bytes;
        // Keeps the patch inside the record; the last case fits exactly, with 67 + 4 = 71.
        ASSERT_LE(caso.posicion + 4, danyados.size()) << caso.nombre;
        // Writes the number low byte first, as the saved form has it: 1000000 becomes 40 42 0F 00
        // in hexadecimal.
        for (int i = 0; i < 4; ++i) {
            danyados[caso.posicion + static_cast<size_t>(i)] =
                static_cast<uint8_t>(caso.valor >> (8 * i));
        }
        TPuestoDefensa leido;
        EXPECT_EQ(Cargar(&leido, danyados), 1) << caso.nombre;
    }
    TPuestoDefensa leido;
    // Twenty bytes end inside the area, which runs to offset 32, so the record breaks off within
    // the fixed fields, before any count is read.
    EXPECT_EQ(Cargar(&leido, prueba::TBytesArchivo(bytes.begin(), bytes.begin() + 20)), 1);
    CContextoSerializacion contexto;
    // A null archive must give the failure code, both for the whole post and for its list of fixed
    // places alone.
    EXPECT_EQ(SerializarPuestoDefensa(&puesto, nullptr, &contexto), 1);
    EXPECT_EQ(Gestion::SerializarTropasEnPosicion(&puesto.tropasEnPunto, nullptr, &contexto), 1);
}

}  // namespace

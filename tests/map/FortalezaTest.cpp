// Fortresses and their walls: section and segment geometry, the fortress's tests, its owner
// change, ray picking of faces, and the save forms of its state, ladders and docked towers.
#include "map/Fortaleza.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/Archivo.h"
#include "base/Fichero.h"
#include "map/AccesoMuralla.h"
#include "map/CaraMuralla.h"
#include "map/EngancheTorre.h"
#include "map/Escala.h"
#include "map/EstructurasPrueba.h"
#include "map/MapaAscii.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "structures/Barracon.h"
#include "structures/Puerta.h"
#include "tests/map/PuntoPrueba.h"
#include "troops/Civilizacion.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// Checks wall segments and sections first on bare local objects, then the fortress through a
// fixture that loads a small text map into a world and hands it one fortress with one section. The
// fixture's helpers add ladders and docked towers, and a recording scene stands in for the
// graphics, so a ladder's pose can be read back. The save tests share one path: write an object to
// a temporary file, load it into a second object, write that one and compare the bytes. What is
// allocated here passes to a section, fortress or map, while gates and barracks are locals that
// the fortress merely points to. Angles are in radians, and this constant is pi/2.
constexpr float kMedioGiro = 1.5707964f;

// A section over the axis box from (x0, z0) to (x1, z1), corners in outline order.
void PonerCaja(CMuralla* muralla, float x0, float z0, float x1, float z1) {
    // Corners 0 and 2 must stay opposite each other, because the section's box test reads just
    // those two.
    muralla->esquinas[0] = CrearVector3(x0, 2.0f, z0);
    muralla->esquinas[1] = CrearVector3(x1, 2.0f, z0);
    muralla->esquinas[2] = CrearVector3(x1, 2.0f, z1);
    muralla->esquinas[3] = CrearVector3(x0, 2.0f, z1);
}

// Hands the new segment to the section and returns the pointer for comparing or for setting
// joints; no test deletes it. List order follows the order of the calls, and several lookups
// depend on it.
CSegmentoMuralla* Segmento(CMuralla* muralla, TVector2D a, TVector2D b, int32_t tipo) {
    CSegmentoMuralla* segmento = new CSegmentoMuralla;
    segmento->PonerExtremos(a, b);
    segmento->tipo = tipo;
    EXPECT_EQ(muralla->AnyadirSegmento(segmento), 0);
    return segmento;
}

TEST(SegmentoMurallaTest, EndsGiveTheLineAndItsDerivedValues) {
    CSegmentoMuralla s;
    // From (1, 1) to (1, 4) the difference is (0, 3), so the angle is pi/2. The normal is (-dy,
    // dx) = (-3, 0) and keeps the segment's length, while the direction is scaled to length one.
    s.PonerExtremos(P(1, 1), P(1, 4));
    EXPECT_FLOAT_EQ(s.angulo, kMedioGiro);
    EXPECT_EQ(s.dx, 0.0f);
    EXPECT_EQ(s.dy, 3.0f);
    EXPECT_EQ(s.normal.x, -3.0f);
    EXPECT_EQ(s.normal.z, 0.0f);
    EXPECT_EQ(s.direccion.z, 1.0f);
    // With normal.z at 0 the line equation is normal.x * x + c = 0, so x = 1 gives c = 3.
    EXPECT_EQ(s.normal.x * 1.0f + s.c, 0.0f);  // the line x = 1

    // A segment of no length has no direction to normalise; it must come out as zero, not as the
    // result of a division by zero.
    s.PonerExtremos(P(2, 2), P(2, 2));
    EXPECT_EQ(s.direccion.x, 0.0f);
    EXPECT_EQ(s.direccion.z, 0.0f);
}

TEST(SegmentoMurallaTest, ClosestPointIsTheFootOrTheNearerEnd) {
    CSegmentoMuralla s;
    s.PonerExtremos(P(0, 0), P(4, 0));
    struct Caso {
        TVector2D punto;
        TVector2D cercano;
    };
    // The foot is kept within the segment: x = 1.5 falls inside, x = -2 stops at end A, x = 9
    // stops at end B, and x = 4 is the limit where foot and end coincide.
    const Caso casos[] = {
        {P(1.5f, 3.0f), P(1.5f, 0.0f)},
        {P(-2.0f, 1.0f), P(0.0f, 0.0f)},
        {P(9.0f, -1.0f), P(4.0f, 0.0f)},
        {P(4.0f, 2.0f), P(4.0f, 0.0f)},
    };
    // Each case has a different x, so printing it is enough to tell which one failed.
    for (const Caso& caso : casos) {
        TVector2D cercano = s.DarPuntoCercano(caso.punto);
        EXPECT_NEAR(cercano.x, caso.cercano.x, 1e-6f) << caso.punto.x;
        EXPECT_NEAR(cercano.z, caso.cercano.z, 1e-6f) << caso.punto.x;
    }
}

TEST(SegmentoMurallaTest, EndATurnsAboutThePivot) {
    CSegmentoMuralla s;
    s.PonerExtremos(P(3, 1), P(5, 1));
    s.pivote = P(1, 1);
    // End A lies (2, 0) from the pivot, and a quarter turn makes that (0, 2), giving (1, 3). A
    // positive angle therefore turns +x towards +z. End B would have given (1, 5).
    TVector2D girado = s.RotarAlrededor(kMedioGiro);
    EXPECT_NEAR(girado.x, 1.0f, 1e-6f);
    EXPECT_NEAR(girado.z, 3.0f, 1e-6f);
}

TEST(MurallaTest, ASectionWithoutSegments) {
    CMuralla muralla;
    CMuralla otra;
    PonerCaja(&muralla, 0, 0, 4, 2);
    TVector2D extremo = muralla.DarExtremoHacia(&otra);
    EXPECT_EQ(extremo.x, 0.0f);
    EXPECT_EQ(extremo.z, 0.0f);
    EXPECT_EQ(muralla.DarSegmentoPorAngulo(0.0f), nullptr);
    EXPECT_EQ(muralla.BuscarUnionCon(&otra), nullptr);
    EXPECT_EQ(muralla.DarSegmentoInterior(), nullptr);
    // The point is both input and output; with no segment to project on, it must keep its value.
    TVector2D punto = P(1.5f, 7.0f);
    muralla.DarPuntoCercano(&punto, 0.0f);
    EXPECT_EQ(punto.x, 1.5f);
    EXPECT_EQ(punto.z, 7.0f);
}

TEST(MurallaTest, SegmentPickByAngleAndItsFallbacks) {
    CMuralla muralla;
    PonerCaja(&muralla, 0, 0, 4, 2);
    CSegmentoMuralla* oeste = Segmento(&muralla, P(4, 1), P(0, 1), 0);   // angle pi
    // This one also has angle pi/2 and is listed before the next segment, so it would win the pick
    // for that angle if kind 1 took part in the matching.
    CSegmentoMuralla* rampa = Segmento(&muralla, P(0, 1), P(0, 3), 1);   // kind 1
    CSegmentoMuralla* norte = Segmento(&muralla, P(2, 1), P(2, 3), 0);   // angle pi/2
    // 3.1 is within 0.05 of pi; without the absolute value the two would be more than 6 apart.
    EXPECT_EQ(muralla.DarSegmentoPorAngulo(-3.1f), oeste);  // |angles| are compared
    EXPECT_EQ(muralla.DarSegmentoPorAngulo(kMedioGiro + 0.05f), norte);  // never the kind 1
    // 0.7 is about 0.87 away from pi/2 and further still from pi, so neither kind 0 segment is
    // close enough.
    EXPECT_EQ(muralla.DarSegmentoPorAngulo(0.7f), rampa);  // no match: the last of kind 1

    // The kind 1 fallback writes no nearest point; a kind 0 pick does.
    TVector2D punto = P(3.0f, 5.0f);
    muralla.DarPuntoCercano(&punto, 0.7f);
    EXPECT_EQ(punto.x, 3.0f);
    EXPECT_EQ(punto.z, 5.0f);
    // The point is still (3, 5) here because the call before left it alone; its foot on the
    // segment along z = 1 is (3, 1).
    muralla.DarPuntoCercano(&punto, 3.1f);
    EXPECT_FLOAT_EQ(punto.x, 3.0f);
    EXPECT_FLOAT_EQ(punto.z, 1.0f);

    CMuralla sinTipo1;
    CSegmentoMuralla* primero = Segmento(&sinTipo1, P(0, 0), P(1, 0), 0);
    Segmento(&sinTipo1, P(1, 0), P(2, 0), 0);
    // Both segments have angle 0 and 1.0 matches neither. Without a kind 1 segment the last resort
    // is the first in the list.
    EXPECT_EQ(sinTipo1.DarSegmentoPorAngulo(1.0f), primero);
}

TEST(MurallaTest, JointsToNeighbourSections) {
    CMuralla muralla, izquierda, derecha, lejana;
    CSegmentoMuralla* uno = Segmento(&muralla, P(0, 1), P(2, 1), 0);
    CSegmentoMuralla* dos = Segmento(&muralla, P(2, 1), P(4, 1), 0);
    // The left neighbour is joined to both segments, so finding the first one below shows that the
    // search goes in list order.
    uno->murallaEnA = &izquierda;
    dos->murallaEnA = &izquierda;
    dos->murallaEnB = &derecha;
    EXPECT_EQ(muralla.BuscarUnionCon(&izquierda), uno);
    EXPECT_EQ(muralla.BuscarUnionCon(&derecha), dos);
    EXPECT_EQ(muralla.BuscarUnionCon(&lejana), nullptr);
    // The second segment is the one with a neighbour at both ends; the first has a joint at A
    // alone.
    EXPECT_EQ(muralla.DarSegmentoInterior(), dos);
    // The end returned is the one that carries the joint: B of the second segment, x = 4, towards
    // the right, and A of the first, x = 0, towards the left.
    EXPECT_EQ(muralla.DarExtremoHacia(&derecha).x, 4.0f);
    EXPECT_EQ(muralla.DarExtremoHacia(&izquierda).x, 0.0f);
    EXPECT_EQ(uno->muralla, &muralla);
    EXPECT_FALSE(muralla.TieneTresUniones());
    // The third segment starts at (2, 1), where the other two meet, and names no neighbour, yet it
    // is enough to turn the answer true.
    Segmento(&muralla, P(2, 1), P(2, 0), 0);
    EXPECT_TRUE(muralla.TieneTresUniones());
}

TEST(MurallaTest, ContainmentCornerBoxAndCentre) {
    CMuralla muralla;
    // A slanted quadrilateral: the crossing test follows its sides, the box only corners 0 and 2.
    muralla.esquinas[0] = CrearVector3(0, 3, 0);
    muralla.esquinas[1] = CrearVector3(4, 3, 1);
    muralla.esquinas[2] = CrearVector3(4, 3, 3);
    muralla.esquinas[3] = CrearVector3(0, 3, 2);
    EXPECT_TRUE(muralla.ContienePunto(P(2.0f, 1.5f)));
    // At x = 1 the upper side runs at z = 2.25, so z = 2.6 is outside the quadrilateral but still
    // inside the box, which reaches z = 3.
    EXPECT_FALSE(muralla.ContienePunto(P(1.0f, 2.6f)));
    EXPECT_TRUE(muralla.EnCaja(P(1.0f, 2.6f)));
    EXPECT_TRUE(muralla.EnCaja(P(4.0f, 3.0f)));  // bounds included
    EXPECT_FALSE(muralla.EnCaja(P(4.01f, 1.0f)));
    // The midpoint of corners 0 and 2 and the mean of all four corners agree for this shape (z = 3
    // / 2 = 6 / 4), so the test fixes the value, not the way it is reached.
    TVector3 centro = muralla.DarCentro();
    EXPECT_EQ(centro.x, 2.0f);
    EXPECT_EQ(centro.y, 3.0f);
    EXPECT_EQ(centro.z, 1.5f);
}

TEST(MurallaTest, RemovingAnOccupantTakesEveryOccurrence) {
    CMuralla muralla;
    for (int32_t valor : {5, 7, 5, 9, 5}) {
        ASSERT_EQ(muralla.AnyadirOcupante(valor), 0);
    }
    // Holes are filled from the end, so removal does not keep the order: 9 was added after 7 and
    // finishes before it. Code that walks the occupants while removing must allow for entries
    // changing place.
    muralla.QuitarOcupante(5);
    ASSERT_EQ(muralla.ocupantes.DarNumElementos(), 2);
    EXPECT_EQ(muralla.ocupantes[0], 9);  // the last entry moved into the first hole
    EXPECT_EQ(muralla.ocupantes[1], 7);
    // Removing a value that is not there leaves the list as it was.
    muralla.QuitarOcupante(3);
    EXPECT_EQ(muralla.ocupantes.DarNumElementos(), 2);
}

TEST(MurallaTest, PointInFrontOfTheSection) {
    struct Caso {
        float x1, z1;  // the box from (0, 0)
        float angulo;
        TVector2D punto;
        TVector2D frente;
    };
    // On a long section the point keeps its coordinate along the length, and the angle just
    // chooses a side: 3.1 is not quite pi, yet x must be 2 within 1e-5, where a plain cosine would
    // give about 1.999. On the square the point is ignored: from the centre (2, 2), half a side
    // back along angle 0 gives (0, 2).
    const Caso casos[] = {
        {4, 4, 0.0f, P(9, 9), P(0, 2)},                // square: back along the angle
        {8, 2, kMedioGiro, P(3, 9), P(3, 0)},          // long along x, facing +z
        {8, 2, -kMedioGiro, P(3, 9), P(3, 2)},         // facing -z
        {2, 8, 0.0f, P(9, 5), P(0, 5)},                // long along z, facing +x
        {2, 8, 3.1f, P(9, 5), P(2, 5)},                // facing -x
    };
    for (const Caso& caso : casos) {
        CMuralla muralla;
        PonerCaja(&muralla, 0, 0, caso.x1, caso.z1);
        TVector2D frente = muralla.DarPuntoFrente(caso.punto, caso.angulo);
        EXPECT_NEAR(frente.x, caso.frente.x, 1e-5f) << caso.x1 << " " << caso.angulo;
        EXPECT_NEAR(frente.z, caso.frente.z, 1e-5f) << caso.x1 << " " << caso.angulo;
    }
    CMuralla muralla;
    PonerCaja(&muralla, 0, 0, 8, 2);
    // The form without an angle takes the section's own orientation, so this repeats the second
    // row of the table.
    muralla.orientacion = kMedioGiro;
    EXPECT_NEAR(muralla.DarPuntoFrente(P(3, 9)).z, 0.0f, 1e-5f);
}

// Records what the ladders do with their 3D objects.
class CObjetoEscala : public CObjetoGraficoPrueba {
public:
    int DarIndiceAnimacion(const char* nombre) const override {
        return std::string(nombre) == "COLOCAR" ? 4 : -1;
    }
    // Twelve frames make frame 11 the last one, which is the pose expected of a placed ladder
    // after loading.
    int DarNumFrames(int indice) const override { return indice == 4 ? 12 : 0; }
};

// Ids start at 100 instead of 0, so code that mistakes an id for an index, or 0 for an id, gets no
// object. Models and objects grow together: entry i of both lists belongs to id 100 + i.
class CEscenarioGrabador : public CEscenarioVisualPrueba {
public:
    int32_t CrearObjetoGrafico(const char* carpeta, const char* nombre) override {
        modelos.push_back(std::string(carpeta) + nombre);
        objetos.emplace_back();
        return static_cast<int32_t>(objetos.size()) - 1 + kPrimerId;
    }
    IObjetoGrafico* DarObjetoGrafico(int32_t id) override {
        int i = id - kPrimerId;
        // The pointer goes into a vector, so creating another object may leave it dangling; ask
        // again by id after each creation.
        return i >= 0 && i < static_cast<int>(objetos.size()) ? &objetos[i] : nullptr;
    }
    // Destruction is just noted and the entry stays, so the ids of later objects do not shift.
    void DestruirObjetoGrafico(int32_t id) override { destruidos.push_back(id); }

    static constexpr int32_t kPrimerId = 100;
    std::vector<std::string> modelos;
    std::vector<CObjetoEscala> objetos;
    std::vector<int32_t> destruidos;
};

// A 12 x 10 map: fortress ground ('I') inside the outline (2, 2)-(10, 8), wall cells ('m') on
// its top row, a wall cell outside it and plain ground inside it.
class FortalezaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mundo.Reiniciar(), 0);
        // The row is z and the column is x, one unit per cell: the lone 'm' covers (0.5, 1.5), and
        // the gap in the sixth row covers x from 6 to 8 at z = 5.5.
        ASSERT_EQ(CargarMapaAscii(&mundo.DarMapa(), &mundo,
                                  {
                                      "............",
                                      "m...........",
                                      "..mmmmmmmm..",
                                      "..IIIIIIII..",
                                      "..IIIIIIII..",
                                      "..IIII..II..",
                                      "..IIIIIIII..",
                                      "..IIIIIIII..",
                                      "............",
                                      "............",
                                  }),
                  0);
        fortaleza = new CFortaleza;
        fortaleza->Init(&mundo.DarMapa(), 0, P(2, 2), P(10, 8));
        // The list is empty before this, so the fortress becomes entry 0, the slot that the full
        // save test later replaces.
        ASSERT_EQ(mundo.DarMapa().DarFortalezas().Insertar(fortaleza, -1), 0);
        muralla = new CMuralla;
        // Saved ladders name their section by this id, so a section that is to receive them on
        // loading must carry the same number.
        muralla->id = 31;
        PonerCaja(muralla, 2, 2, 10, 3);
        ASSERT_EQ(fortaleza->AnyadirMuralla(muralla), 0);
        contexto.PonerMundo(&mundo);
        contexto.PonerEscenarioVisual(&escenario);
    }

    // A ladder of the fortress at the foot, against the section.
    CEscala* Escala(TVector2D pie, bool llevada) {
        // A carried ladder starts with a full timer and two carriers, a placed one with neither,
        // so the two forms save different data. The access is listed by the section and pointed to
        // by the ladder; both must refer to the same object.
        CEscala* escala = new CEscala;
        escala->CrearModelo(&escenario);
        escala->posicion = CrearVector3(pie.x, 0.0f, pie.z);
        escala->angulo = -kMedioGiro;
        escala->llevada = llevada;
        escala->temporizador = llevada ? kPasosEscalaLlevada : 0;
        if (llevada) {
            escala->portadores.Anyadir(0x2005);
            escala->portadores.Anyadir(0x2006);
        }
        TAccesoMuralla* acceso = new TAccesoMuralla;
        acceso->tipo = ACCESO_ESCALA;
        acceso->PonerPuntosUnitarios(P(pie.x, pie.z - 2.9f), P(pie.x, pie.z - 2.0f));
        EXPECT_EQ(muralla->AnyadirAcceso(acceso), 0);
        escala->acceso = acceso;
        EXPECT_EQ(fortaleza->AnyadirEscala(escala), 0);
        return escala;
    }
    TEngancheTorre* Torre(int32_t handle) {
        TEngancheTorre* torre = new TEngancheTorre;
        torre->handle = handle;
        torre->acceso = new TAccesoMuralla;
        torre->acceso->tipo = ACCESO_TORRE_ASEDIO;
        // The handle is kept twice, in the tower and in its access, and both copies go into the
        // saved record.
        torre->acceso->handle = handle;
        torre->acceso->PonerPuntosUnitarios(P(6.0f, 2.5f), P(6.0f, 0.5f));
        EXPECT_EQ(muralla->AnyadirAcceso(torre->acceso), 0);
        EXPECT_EQ(fortaleza->AnyadirEnganche(torre), 0);
        return torre;
    }

    std::string Ruta() const {
        // The process id keeps test programs running at the same time from writing to each other's
        // file.
        return ::testing::TempDir() + "fortaleza_" + std::to_string(getpid()) + ".sav";
    }
    // Runs the save/load operation over the file in that direction; returns its result.
    int Pasar(bool escribir, const std::function<int(CArchivo*)>& operacion) {
        CArchivoFichero archivo;
        archivo.Abrir();
        archivo.PonerFichero(AbrirFichero(
            Ruta().c_str(), escribir ? FICHERO_ESCRITURA_BINARIA : FICHERO_LECTURA_BINARIA));
        // The same operation both saves and loads, and this flag decides which, so it must agree
        // with the mode in which the file was opened.
        archivo.PonerEscribiendo(escribir);
        int resultado = operacion(&archivo);
        // Closing before returning lets the caller read the complete bytes through a separate
        // stream.
        archivo.Cerrar();
        return resultado;
    }
    std::vector<uint8_t> Contenido() const {
        std::ifstream f(Ruta(), std::ios::binary);
        // Stream buffer iterators take raw bytes; formatted reading would skip those that look
        // like white space.
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(f),
                                    std::istreambuf_iterator<char>());
    }
    // Tests that save nothing have no file to remove, and the failed call is ignored.
    void TearDown() override { std::remove(Ruta().c_str()); }

    CEscenarioGrabador escenario;  // outlives the world, whose ladders destroy their objects
    CMundo mundo;
    CContextoSerializacion contexto;
    CFortaleza* fortaleza = nullptr;  // owned by the map
    CMuralla* muralla = nullptr;
};

TEST_F(FortalezaTest, ContainsGroundInsideItsOutline) {
    struct Caso {
        TVector2D punto;
        bool dentro;
    };
    // Both the outline and the kind of cell must agree: (0.5, 1.5) has a wall cell but lies
    // outside the outline, and (6.5, 5.5) is inside it on plain ground. The last two points have
    // no cell at all and must still answer false.
    const Caso casos[] = {
        {P(4.5f, 4.5f), true},    // fortress ground
        {P(5.5f, 2.5f), true},    // a wall cell inside the outline
        {P(0.5f, 1.5f), false},   // a wall cell outside the outline
        {P(6.5f, 5.5f), false},   // inside the outline, plain ground
        {P(10.5f, 4.5f), false},  // outside
        {P(-1.0f, 4.5f), false},  // off the map
        {P(4.5f, 40.0f), false},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(fortaleza->ContienePunto(caso.punto), caso.dentro)
            << caso.punto.x << ", " << caso.punto.z;
    }
}

TEST_F(FortalezaTest, OutlineComesFromTheTwoCorners) {
    // The outline starts at the corner with the least x and the greatest z, (2, 8), and goes on
    // through (10, 8), (10, 2) and (2, 2).
    EXPECT_EQ(fortaleza->contorno[0].x, 2.0f);
    EXPECT_EQ(fortaleza->contorno[0].z, 8.0f);
    EXPECT_EQ(fortaleza->contorno[1].x, 10.0f);
    EXPECT_EQ(fortaleza->contorno[2].z, 2.0f);
    EXPECT_EQ(fortaleza->contorno[3].x, 2.0f);
    EXPECT_EQ(fortaleza->duenyo, -1);
    EXPECT_EQ(muralla->fortaleza, fortaleza);
    // The length counts the characters to keep: 7 of the 12 leave the first word, properly
    // terminated.
    ASSERT_EQ(fortaleza->PonerNombre("Castrum Alba", 7), 0);
    EXPECT_STREQ(fortaleza->DarNombre(), "Castrum");
}

TEST_F(FortalezaTest, OnlyALadderLetsEverybodyInWithoutAnEntrance) {
    CCivilizacion extranjera;
    extranjera.PonerJugador(3);
    EXPECT_FALSE(fortaleza->EsAccesiblePara(&extranjera));
    EXPECT_FALSE(fortaleza->TieneAsalto());
    Escala(P(5, 0.5f), false);
    EXPECT_TRUE(fortaleza->EsAccesiblePara(&extranjera));
    EXPECT_TRUE(fortaleza->EsAccesiblePara(nullptr));
    EXPECT_TRUE(fortaleza->TieneAsalto());
    // A ladder opens the fortress without counting as an exit or an entrance; those answers change
    // when the access below is listed as an exit.
    EXPECT_FALSE(fortaleza->TieneSalidas());
    EXPECT_FALSE(fortaleza->TieneEntrada());

    TAccesoMuralla* escalera = new TAccesoMuralla;
    ASSERT_EQ(muralla->AnyadirAcceso(escalera), 0);
    ASSERT_EQ(fortaleza->AnyadirSalida(escalera), 0);
    EXPECT_TRUE(fortaleza->TieneSalidas());
    EXPECT_TRUE(fortaleza->TieneEntrada());
}

TEST_F(FortalezaTest, GatesLetInTheOwnerAndWhoeverSawThemOpen) {
    CPuerta puerta;
    ASSERT_EQ(fortaleza->AnyadirPuerta(&puerta), 0);
    EXPECT_TRUE(fortaleza->TieneEntrada());
    CCivilizacion duenya, otra;
    duenya.PonerJugador(1);
    otra.PonerJugador(2);
    fortaleza->PonerDuenyo(&duenya);
    EXPECT_EQ(fortaleza->duenyo, 1);
    EXPECT_TRUE(fortaleza->EsAccesiblePara(&duenya));
    EXPECT_FALSE(fortaleza->EsAccesiblePara(&otra));

    puerta.PonerAbierta(true);  // open, but player 2 has not seen it so
    // Player -1 asks for the real state of the gates, while a player number asks what that player
    // has seen. Access for a player who is not the owner follows the second.
    EXPECT_TRUE(fortaleza->EsVistaPor(-1));
    EXPECT_FALSE(fortaleza->EsVistaPor(2));
    EXPECT_FALSE(fortaleza->EsAccesiblePara(&otra));
    puerta.PonerAbiertaVista(2, true);
    EXPECT_TRUE(fortaleza->EsVistaPor(2));
    EXPECT_TRUE(fortaleza->EsAccesiblePara(&otra));
}

// Records the owner changes it is told of, in a shared order.
class CBarraconGrabador : public CBarracon {
public:
    void CambiarDuenyo(CCivilizacion* nueva) override {
        // The base runs first, so a barracks is recorded once its owner has already changed.
        CBarracon::CambiarDuenyo(nueva);
        orden->push_back(this);
    }
    // Must be set before any owner change, since the override uses it without a check.
    std::vector<CBarracon*>* orden = nullptr;
};

TEST_F(FortalezaTest, TheBarracksInsideFollowTheOwnerInListOrder) {
    std::vector<CBarracon*> orden;
    CBarraconGrabador primero, segundo;
    primero.orden = segundo.orden = &orden;
    // A barracks finds its owner among the world's civilizations.
    ASSERT_EQ(primero.Init(&mundo), 0);
    ASSERT_EQ(segundo.Init(&mundo), 0);
    // The barracks are added in the reverse of their declaration, so the recorded order can only
    // come from the fortress's list.
    ASSERT_EQ(fortaleza->AnyadirBarracon(&segundo), 0);
    ASSERT_EQ(fortaleza->AnyadirBarracon(&primero), 0);
    CCivilizacion* civilizacion = mundo.NuevaCivilizacion("ROMA");
    ASSERT_TRUE(mundo.AnyadirCivilizacion(civilizacion));
    civilizacion->PonerJugador(4);
    fortaleza->PonerDuenyo(civilizacion);
    EXPECT_EQ(fortaleza->duenyo, 4);
    ASSERT_EQ(orden.size(), 2u);
    EXPECT_EQ(orden[0], &segundo);
    EXPECT_EQ(orden[1], &primero);
    EXPECT_EQ(primero.DarCivilizacion(), civilizacion);
    // A null owner clears the fortress's number and also reaches the barracks, which lose their
    // civilization.
    fortaleza->PonerDuenyo(nullptr);
    EXPECT_EQ(fortaleza->duenyo, -1);
    EXPECT_EQ(segundo.DarCivilizacion(), nullptr);
}

TEST_F(FortalezaTest, TheRayPicksTheFirstFaceItHits) {
    // Two upright faces across the x axis, at x = 3 and x = 6.
    TCaraMuralla* caras[2];
    for (int i = 0; i < 2; i++) {
        float x = 3.0f * static_cast<float>(i + 1);
        const TVector3 esquinas[4] = {CrearVector3(x, 0, 0), CrearVector3(x, 0, 4),
                                      CrearVector3(x, 4, 4), CrearVector3(x, 4, 0)};
        caras[i] = new TCaraMuralla;
        caras[i]->PonerEsquinas(esquinas);
        ASSERT_EQ(fortaleza->AnyadirCara(caras[i]), 0);
    }
    TVector3 punto = CrearVector3(-1, -1, -1);
    EXPECT_EQ(fortaleza->DarCaraBajoRayo(CrearVector3(0, 1, 1), CrearVector3(1, 0, 0), &punto),
              caras[0]);
    EXPECT_FLOAT_EQ(punto.x, 3.0f);
    // From beyond both the list order decides, not the distance.
    EXPECT_EQ(fortaleza->DarCaraBajoRayo(CrearVector3(9, 1, 1), CrearVector3(-1, 0, 0), &punto),
              caras[0]);
    // The ray starts between the faces, so the one at x = 3 is behind it and does not count,
    // although it comes first in the list.
    EXPECT_EQ(fortaleza->DarCaraBajoRayo(CrearVector3(4, 1, 1), CrearVector3(1, 0, 0), &punto),
              caras[1]);
    EXPECT_FLOAT_EQ(punto.x, 6.0f);
    // Through the second triangle of the quad.
    EXPECT_EQ(fortaleza->DarCaraBajoRayo(CrearVector3(0, 3.5f, 0.5f), CrearVector3(1, 0, 0),
                                         &punto),
              caras[0]);
    // The earlier hits wrote to the point, so it is reset to show that a miss leaves it untouched.
    punto = CrearVector3(-1, -1, -1);
    EXPECT_EQ(fortaleza->DarCaraBajoRayo(CrearVector3(0, 1, 9), CrearVector3(1, 0, 0), &punto),
              nullptr);
    EXPECT_EQ(punto.x, -1.0f);
    EXPECT_EQ(caras[1]->fortaleza, fortaleza);
}

TEST_F(FortalezaTest, LadderAndTowerRecordsRoundTripByteForByte) {
    CEscala* escala = Escala(P(5, 0.5f), true);
    // Three different values make a lost or swapped component show up in the second write.
    escala->esquinas[2] = CrearVector3(1, 2, 3);
    TEngancheTorre* torre = Torre(0x4001);
    // A ladder or tower passed on its own takes its fortress from the context; the loaded objects
    // below must point to this one.
    contexto.PonerContenedor(fortaleza);

    ASSERT_EQ(Pasar(true, [&](CArchivo* a) { return escala->Serializar(a, &contexto); }), 0);
    const std::vector<uint8_t> escalaEscrita = Contenido();
    CEscala leida;
    ASSERT_EQ(Pasar(false, [&](CArchivo* a) { return leida.Serializar(a, &contexto); }), 0);
    // Writing the loaded object again covers every saved field, including those that the checks
    // below do not name.
    ASSERT_EQ(Pasar(true, [&](CArchivo* a) { return leida.Serializar(a, &contexto); }), 0);
    EXPECT_EQ(Contenido(), escalaEscrita);
    EXPECT_EQ(leida.fortaleza, fortaleza);
    EXPECT_EQ(leida.portadores.DarNumElementos(), 2);
    EXPECT_EQ(leida.temporizador, kPasosEscalaLlevada);
    EXPECT_EQ(leida.acceso->muralla, muralla);
    EXPECT_TRUE(muralla->TieneAcceso(leida.acceso));  // the section took the loaded access

    ASSERT_EQ(Pasar(true, [&](CArchivo* a) { return torre->Serializar(a, &contexto); }), 0);
    const std::vector<uint8_t> torreEscrita = Contenido();
    // handle 4, presence 1, access: ref (1 + 4) and none (1), kind, handle, extra, five points.
    EXPECT_EQ(torreEscrita.size(), 4u + 1u + 5u + 1u + 12u + 40u);
    TEngancheTorre torreLeida;
    ASSERT_EQ(Pasar(false, [&](CArchivo* a) { return torreLeida.Serializar(a, &contexto); }), 0);
    ASSERT_EQ(Pasar(true, [&](CArchivo* a) { return torreLeida.Serializar(a, &contexto); }), 0);
    EXPECT_EQ(Contenido(), torreEscrita);
    EXPECT_EQ(torreLeida.handle, 0x4001);
    EXPECT_EQ(torreLeida.fortaleza, fortaleza);
    EXPECT_EQ(torreLeida.acceso->otraMuralla, nullptr);
    EXPECT_FALSE(muralla->TieneAcceso(torreLeida.acceso));  // the map links it, not the record
}

TEST_F(FortalezaTest, ALoadedPlacedLadderGetsItsPoseAndTransformation) {
    CEscala* escala = Escala(P(5, 0.5f), false);
    contexto.PonerContenedor(fortaleza);
    ASSERT_EQ(Pasar(true, [&](CArchivo* a) { return escala->Serializar(a, &contexto); }), 0);
    {
        // The inner scope ends the loaded ladder's life before the destroyed ids are checked.
        CEscala leida;
        ASSERT_EQ(Pasar(false, [&](CArchivo* a) { return leida.Serializar(a, &contexto); }), 0);
        // Entry 0 is the model made by the fixture's helper and entry 1 the one made by loading,
        // so everything below looks at entry 1.
        ASSERT_EQ(escenario.objetos.size(), 2u);
        EXPECT_EQ(escenario.modelos[1], ".\\OBJ\\Escala");
        const CObjetoEscala& objeto = escenario.objetos[1];
        EXPECT_TRUE(objeto.visible);
        EXPECT_EQ(objeto.animacion, 4);
        EXPECT_EQ(objeto.frame, 11);
        EXPECT_EQ(objeto.posicion.x, 5.0f);
        // Turned about y by minus the ladder's angle, a quarter turn here.
        EXPECT_NEAR(objeto.orientacion.y, std::sqrt(0.5f), 1e-6f);
    }
    ASSERT_EQ(escenario.destruidos.size(), 1u);
    EXPECT_EQ(escenario.destruidos[0], CEscenarioGrabador::kPrimerId + 1);
}

TEST_F(FortalezaTest, TheFortressStateRoundTrips) {
    ASSERT_EQ(muralla->AnyadirOcupante(0x2001), 0);
    ASSERT_EQ(muralla->AnyadirOcupante(0x2002), 0);
    CPuerta puerta;
    // The gate, the barracks and the hook are saved as references, not contents. They must belong
    // to the world so that loading finds the same objects again, as the pointer checks below
    // require.
    puerta.Init(&mundo);
    CBarracon barracon;
    barracon.Init(&mundo);
    CEstructura gancho;
    gancho.Init(&mundo);
    ASSERT_EQ(fortaleza->AnyadirPuerta(&puerta), 0);
    ASSERT_EQ(fortaleza->AnyadirBarracon(&barracon), 0);
    ASSERT_EQ(fortaleza->AnyadirGancho(&gancho), 0);
    Escala(P(5, 0.5f), true);
    Escala(P(7, 0.5f), false);
    Torre(0x4001);
    // Written straight to the field, so no civilization is needed for player 2 and the barracks
    // are not told.
    fortaleza->duenyo = 2;

    ASSERT_EQ(Pasar(true, [&](CArchivo* a) { return fortaleza->Serializar(a, &contexto); }), 0);
    const std::vector<uint8_t> escrito = Contenido();

    // The mission's walls give a fresh fortress with the same section; the saved state returns.
    CFortaleza* nueva = new CFortaleza;
    nueva->Init(&mundo.DarMapa(), 0, P(2, 2), P(10, 8));
    CMuralla* seccion = new CMuralla;
    seccion->id = 31;
    ASSERT_EQ(nueva->AnyadirMuralla(seccion), 0);
    // The new fortress takes the slot before the old one is deleted, so the map never holds a dead
    // pointer. From here on the test uses the new section and no longer the fixture's.
    mundo.DarMapa().DarFortalezas()[0] = nueva;
    delete fortaleza;
    fortaleza = nueva;

    ASSERT_EQ(Pasar(false, [&](CArchivo* a) { return nueva->Serializar(a, &contexto); }), 0);
    EXPECT_EQ(seccion->ocupantes.DarNumElementos(), 2);
    EXPECT_EQ(nueva->duenyo, 2);
    ASSERT_EQ(nueva->puertas.DarNumElementos(), 1);
    EXPECT_EQ(nueva->puertas[0], &puerta);
    EXPECT_EQ(nueva->barracones[0], &barracon);
    EXPECT_EQ(nueva->ganchos[0], &gancho);
    ASSERT_EQ(nueva->escalas.DarNumElementos(), 2);
    EXPECT_EQ(nueva->escalas[1]->fortaleza, nueva);
    ASSERT_EQ(nueva->torres.DarNumElementos(), 1);
    // The tower's access is not among them, because loading its record does not link it to the
    // section.
    EXPECT_EQ(seccion->accesos.DarNumElementos(), 2);  // the two ladders' accesses
    ASSERT_EQ(Pasar(true, [&](CArchivo* a) { return nueva->Serializar(a, &contexto); }), 0);
    EXPECT_EQ(Contenido(), escrito);

    // A gate that is gone by the time of loading is left out; the rest still loads.
    puerta.End();
    // This loads over a fortress that is already filled. One barracks afterwards, not two, shows
    // that loading replaces the lists instead of adding to them.
    ASSERT_EQ(Pasar(false, [&](CArchivo* a) { return nueva->Serializar(a, &contexto); }), 0);
    EXPECT_EQ(nueva->puertas.DarNumElementos(), 0);
    EXPECT_EQ(nueva->barracones.DarNumElementos(), 1);
    // The buildings are locals that die at the end of this body, while the fortress lives on with
    // the fixture's map, so its pointers to them are dropped first.
    nueva->puertas.End();
    nueva->barracones.End();
    nueva->ganchos.End();
}

TEST_F(FortalezaTest, ALadderOnAnUnknownSectionFailsTheLoad) {
    CEscala* escala = Escala(P(5, 0.5f), false);
    contexto.PonerContenedor(fortaleza);
    ASSERT_EQ(Pasar(true, [&](CArchivo* a) { return escala->Serializar(a, &contexto); }), 0);
    // The id changes after saving, so the file is intact and the search for the section is what
    // fails.
    muralla->id = 32;  // the saved section id now names nothing
    CEscala leida;
    EXPECT_NE(Pasar(false, [&](CArchivo* a) { return leida.Serializar(a, &contexto); }), 0);
    // A null archive is refused with 1, by the ladder and by the fortress alike.
    EXPECT_EQ(leida.Serializar(nullptr, &contexto), 1);
    EXPECT_EQ(fortaleza->Serializar(nullptr, &contexto), 1);
}

}  // namespace

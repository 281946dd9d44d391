// What the scenery does for the troops on the ground, over a recording display and a data root
// holding the sample effect textures, particle cells, corpse pictures and definitions, and the
// sample terrain: corpses, route lines and markers, range rings and thrown nets.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "EscenarioPrueba.h"
#include "../tools/EfectosEscenarioMuestra.h"
#include "../tools/MuertosMuestra.h"
#include "../tools/ParticulasFxMuestra.h"
#include "../tools/TerrenoMuestra.h"
#include "base/EscritorioPrueba.h"
#include "base/SistemaFicheros.h"
#include "base/ZipFixture.h"
#include "engine3d/effects/ListaEfectos.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "engine3d/terrain/TerrenoVisual.h"
#include "render/draw/PantallaPrueba.h"
#include "render/textures/GestorTexturas.h"
#include "tests/CarpetasPrueba.h"
#include "world/AlturasTerreno.h"
#include "world/FicheroTerreno.h"
#include "world/IEntidadGraficaRed.h"

namespace {

namespace fs = std::filesystem;
using prueba::Dibujos;
using prueba::TDibujo;

constexpr int32_t kMsPorTick = 66;

// Writes the corpse pictures and definitions into the data folder and leaves Init to each test,
// which may remove or replace the definitions first. Drawing tests go through Ruta or clear the
// recorded draws themselves, then read positions and colours back from the vertices.
class EscenarioVisualTropasTest : public prueba::EscenarioPrueba {
protected:
    bool GenerarDatos(std::string& error) override {
        if (!muertos_muestra::Generar(carpeta.Ruta(), error)) {
            return false;
        }
        // copy_file does not create folders, so Def has to exist before the definitions are copied
        // in.
        fs::create_directories(carpeta.Dentro("Def"));
        // The definitions come from the data folder set at build time, while their pictures are
        // the generated samples; the two must agree on names or the corpses will not load.
        fs::copy_file(std::string(VARNHOLT_DATA) + "/Def/muertos.dat",
                      carpeta.Dentro("Def/muertos.dat"));
        return true;
    }

    int32_t Iniciar() { return escenario.Init(&pantalla.display, kMsPorTick, false); }
    // Needs a started scenery. Gives -1 if the heights cannot be read, otherwise the scenery's own
    // result.
    int32_t CargarTerreno() {
        if (LeerAlturasTerreno(escenario_muestra::kFicheroTerreno, &alturas) != 0) {
            return -1;
        }
        return escenario.CargarEscenarioVisual(escenario_muestra::kFicheroTerreno, 0);
    }
    // Clears the record, draws one route with an explicit context and returns a copy, so a later
    // call does not change draws already held by a test.
    std::vector<TDibujo> Ruta(const std::vector<TVector3>& puntos, int32_t tipo, bool delgada) {
        Dibujos().clear();
        escenario.DibujarRuta(&pantalla.contexto, puntos.data(), int32_t(puntos.size()), tipo,
                              delgada);
        return Dibujos();
    }
    // Reads the vertex as the textured world format, so it suits draws made with that format, as
    // routes and markers are.
    static TVector3 Posicion(const TDibujo& d, uint32_t i) {
        const TVerticeTextura v = d.Vertice<TVerticeTextura>(i);
        return CrearVector3(v.x, v.y, v.z);
    }
};

// --- corpses ---

TEST_F(EscenarioVisualTropasTest, TheSampleCorpseDefinitionsLoadWithoutAMessage) {
    ASSERT_EQ(Iniciar(), 0);
    EXPECT_TRUE(escritorio.cajas.empty());
    const CMuertos* muertos = escenario.DarMuertos();
    ASSERT_NE(muertos, nullptr);
    EXPECT_NE(muertos->DarTexturaSombras(), nullptr);
    // One slot is enough for all the sample definitions, which is why each one below has slot 0.
    EXPECT_EQ(muertos->DarNumHuecos(), 1);
    for (const char* motor : {"legionario", "guerrero_galo", "guardia_faraon", "equite", "lobo",
                              "ciervo", "aldeano"}) {
        const TDefinicionMuerto* d = muertos->BuscarDefinicion(motor);
        ASSERT_NE(d, nullptr) << motor;
        EXPECT_TRUE(d->conSombra) << motor;
        EXPECT_EQ(d->hueco, 0) << motor;
    }
    // The exception among those looked up: it is defined, but lies without a shadow.
    ASSERT_NE(muertos->BuscarDefinicion("pajaro"), nullptr);
    EXPECT_FALSE(muertos->BuscarDefinicion("pajaro")->conSombra);
}

TEST_F(EscenarioVisualTropasTest, WithoutUsableDefinitionsTheSceneryGoesOnWithoutCorpses) {
    // A well-formed file with a single unit whose picture is not in the data folder, so the
    // loading fails on the picture and not on the text.
    const std::string sinImagen = "{\r\n*UNIDAD\r\n{\r\n\t*MOTOR lobo\r\n"
                                  "\t*TEXTURA 0 Falta.tga\r\n}\r\n}\r\n";
    // The label chooses the case and also names it in a failure. The second turn starts the
    // scenery again without an End.
    for (const char* caso : {"no file", "a missing picture"}) {
        // On the second turn the file is already gone; removing a missing file is no error.
        fs::remove(carpeta.Dentro("Def/muertos.dat"));
        if (std::string(caso) != "no file") {
            carpeta.Escribir("Def/muertos.dat", sinImagen);
        }
        // Unlike a missing shadow texture, this does not stop the scenery: Init still answers 0
        // and there is just no corpse object.
        ASSERT_EQ(Iniciar(), 0) << caso;
        EXPECT_EQ(escenario.DarMuertos(), nullptr) << caso;
        const TCuaternion q;
        const TVector3 p = CrearVector3(5, 0, 5);
        // With no corpses at all a request is quietly accepted with 0, whereas an unknown name
        // answers 1 once definitions are loaded.
        EXPECT_EQ(escenario.AnadirMuerto("lobo", 0, &q, &p, nullptr), 0) << caso;
    }
}

TEST_F(EscenarioVisualTropasTest, ACorpseHandedOverTakesTheTerrainsWidthAndShowsAfterTheMeadow) {
    ASSERT_EQ(Iniciar(), 0);
    ASSERT_EQ(CargarTerreno(), 0);
    const TCuaternion q;
    const TVector3 p = CrearVector3(3.5f, 0, 2.5f);
    // The unknown name adds nothing, so the single plane counted below comes from the wolf.
    EXPECT_EQ(escenario.AnadirMuerto("nadie", 0, &q, &p, nullptr), 1);
    escenario.CrearCadaver("lobo", 0, q, p, nullptr);
    ASSERT_EQ(escenario.DarMuertos()->DarNumPlanos(), 1);
    const int32_t ancho = escenario.DarTerrenoVisual()->DarColumnas();
    // The position's whole parts, row 2 and column 3, enter the offset together with the terrain's
    // width. For 64 columns it is ((128 + 1) x 2 + 3) x 2 = 522; with another width the corpse
    // would be laid over the wrong ground.
    EXPECT_EQ(escenario.DarMuertos()->DarPlanos(0)[0]->desplazamiento, ((2 * ancho + 1) * 2 + 3) * 2);
}

// --- routes and markers ---

TEST_F(EscenarioVisualTropasTest, ARouteOfTwoPointsDrawsOneSegmentAndOneEndMarker) {
    ASSERT_EQ(Iniciar(), 0);
    // The type chooses the colour, and a thin route halves both alphas, 0x80 to 0x40 and 0x30 to
    // 0x18, and narrows the line from 0.08 to 0.05 on each side. Types 0 and 1 share white and
    // differ in the marker's picture.
    const struct {
        int32_t tipo;
        bool delgada;
        uint32_t color, sombra;
        float mitad;
    } casos[] = {{0, false, 0x80FFFFFF, 0x30000000, 0.08f},
                 {2, false, 0x8050FFFF, 0x30000000, 0.08f},
                 {3, false, 0x80FFFF00, 0x30000000, 0.08f},
                 {3, true, 0x40FFFF00, 0x18000000, 0.05f},
                 {1, true, 0x40FFFFFF, 0x18000000, 0.05f}};
    for (const auto& c : casos) {
        const std::vector<TDibujo> dibujos =
            Ruta({CrearVector3(1, 2, 1), CrearVector3(4, 2, 5)}, c.tipo, c.delgada);
        ASSERT_EQ(dibujos.size(), 1u) << c.tipo;
        const TDibujo& d = dibujos[0];
        // Four quads of four vertices, with six indices each, all in one draw.
        ASSERT_EQ(d.NumVertices(), 16u);
        EXPECT_EQ(d.indices.size(), 24u);
        // Segment shadow, segment, end marker shadow, end marker.
        const uint32_t colores[4] = {c.sombra, c.color, c.sombra, c.color};
        // Vertex 4 x q is the first of quad q. The order matters on screen too: each shadow comes
        // before the piece that has to cover it.
        for (uint32_t q = 0; q < 4; q++) {
            EXPECT_EQ(d.Vertice<TVerticeTextura>(4 * q).color, colores[q]) << c.tipo << " " << q;
        }
        // Vertices 4 and 5 lie across the segment, so their distance is its full width: 0.16 for a
        // normal route, 0.10 for a thin one.
        const TVector3 lado = Posicion(d, 4).Restar(Posicion(d, 5));
        EXPECT_NEAR(lado.Modulo(), 2.0f * c.mitad, 1e-5f) << c.tipo;
        // The same corner in the shadow and in the segment: the shadow is the line moved by 0.1 in
        // x and -0.03 in z.
        EXPECT_NEAR(Posicion(d, 0).x - Posicion(d, 4).x, 0.1f, 1e-5f);
        EXPECT_NEAR(Posicion(d, 0).z - Posicion(d, 4).z, -0.03f, 1e-5f);
        // Route type 1 takes the marker's lower half of the texture.
        EXPECT_FLOAT_EQ(d.Vertice<TVerticeTextura>(12).v, c.tipo == 1 ? 0.5f : 0.0f);
    }
}

TEST_F(EscenarioVisualTropasTest, EndMarkersPulseWithTheUpdatesAndStandStillWhenPaused) {
    ASSERT_EQ(Iniciar(), 0);
    const std::vector<TVector3> puntos = {CrearVector3(1, 0, 1), CrearVector3(1, 0, 4)};
    // Half the marker's width, read from its first two corners. Vertices 12 and 13 belong to the
    // marker because a route of two points has three quads before it.
    auto mitad = [&] {
        const std::vector<TDibujo> d = Ruta(puntos, 0, false);
        return (Posicion(d[0], 13).x - Posicion(d[0], 12).x) / 2.0f;
    };
    // With no updates the sine is 0, which leaves the resting half width of 0.25.
    EXPECT_NEAR(mitad(), 0.25f, 1e-5f);
    for (int i = 0; i < 10; i++) {
        escenario.Update(uint32_t(i));
    }
    // sin(10 x 0.15) x 0.05 + 0.25: at its height.
    const float alta = mitad();
    EXPECT_NEAR(alta, 0.2999f, 1e-4f);
    // Paused: frames go on, the counter does not.
    EXPECT_FLOAT_EQ(mitad(), alta);
    // Brings the total to 31 updates. The numbers passed start again from 0, but the pulse follows
    // how many updates were made.
    for (int i = 0; i < 21; i++) {
        escenario.Update(uint32_t(i));
    }
    // The sine of 4.65 is nearly -1, so the marker is close to its smallest, about 0.2001.
    EXPECT_NEAR(mitad(), std::sin(31 * 0.15f) * 0.05f + 0.25f, 1e-5f);
}

TEST_F(EscenarioVisualTropasTest, TwoEqualRoutePointsDrawNoSegmentButKeepTheMarker) {
    ASSERT_EQ(Iniciar(), 0);
    // The first two points coincide, so their segment has no length and no direction to take a
    // width from.
    const std::vector<TDibujo> dibujos =
        Ruta({CrearVector3(1, 0, 1), CrearVector3(1, 0, 1), CrearVector3(3, 0, 1)}, 0, false);
    ASSERT_EQ(dibujos.size(), 1u);
    // The first segment's marker, then the second's line and marker.
    ASSERT_EQ(dibujos[0].NumVertices(), 24u);
    // Dividing by the zero length would give vertices that are not numbers, and these could spoil
    // the whole draw they share.
    for (uint32_t i = 0; i < 24; i++) {
        const TVector3 p = Posicion(dibujos[0], i);
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.z)) << i;
    }
}

TEST_F(EscenarioVisualTropasTest, TroopRoutesDrawWithTheFramesContextAndCloseBackToTheStart) {
    ASSERT_EQ(Iniciar(), 0);
    const TVector3 puntos[3] = {CrearVector3(1, 0, 1), CrearVector3(3, 0, 1),
                                CrearVector3(3, 0, 3)};
    Dibujos().clear();
    // This call takes no context: it uses the one from the last Render, so before any frame it
    // draws nothing.
    escenario.DibujarLineaRuta(puntos, 3, true, false);
    EXPECT_TRUE(Dibujos().empty());
    // Gives the route a context to draw with. The record is cleared after it for each case, so the
    // frame's own draws would not be counted.
    escenario.Render(&pantalla.contexto, 0);
    // Each segment with its marker takes 16 vertices: three points make two segments and 32
    // vertices when open, three segments and 48 when closed. The last flag gives the halved alpha
    // of a thin route.
    const struct {
        bool cerrada;
        bool noSeleccionada;
        uint32_t vertices;
        uint32_t color;
    } casos[] = {{false, false, 32, 0x80FFFFFF}, {true, true, 48, 0x40FFFFFF}};
    for (const auto& c : casos) {
        Dibujos().clear();
        escenario.DibujarLineaRuta(puntos, 3, c.cerrada, c.noSeleccionada);
        ASSERT_EQ(Dibujos().size(), 1u);
        EXPECT_EQ(Dibujos()[0].NumVertices(), c.vertices);
        EXPECT_EQ(Dibujos()[0].Vertice<TVerticeTextura>(4).color, c.color);
    }
}

TEST_F(EscenarioVisualTropasTest, AMarkerLiesAlongItsAngleFromItsPositionUnlessCentred) {
    ASSERT_EQ(Iniciar(), 0);
    const float celda[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    // Size 2 at angle 0 runs along x from the position, from 5 to 7. Centred, it reaches 1 to each
    // side, from 4 to 6.
    for (const bool centrada : {false, true}) {
        Dibujos().clear();
        escenario.DibujarMarca(&pantalla.contexto, CrearVector3(5, 1, 5), celda, 2.0f, 0.0f,
                               centrada, escenario.DarTexturaFX(kTexturaFXFlecha1));
        ASSERT_EQ(Dibujos().size(), 1u);
        const TDibujo& d = Dibujos()[0];
        ASSERT_EQ(d.NumVertices(), 8u);
        // The first four vertices are the shadow, half-transparent black; the marker itself
        // follows in opaque white.
        EXPECT_EQ(d.Vertice<TVerticeTextura>(0).color, 0x7F000000u);
        EXPECT_EQ(d.Vertice<TVerticeTextura>(4).color, 0xFFFFFFFFu);
        // Start values beyond any corner drawn here, so the first vertex replaces both.
        float minimo = 100.0f, maximo = -100.0f;
        for (uint32_t i = 4; i < 8; i++) {
            minimo = std::min(minimo, Posicion(d, i).x);
            maximo = std::max(maximo, Posicion(d, i).x);
            EXPECT_FLOAT_EQ(Posicion(d, i).y, 1.0f);
            // The whole texture once.
            const TVerticeTextura v = d.Vertice<TVerticeTextura>(i);
            EXPECT_TRUE((v.u == 0.0f || v.u == 1.0f) && (v.v == 0.0f || v.v == 1.0f));
        }
        EXPECT_NEAR(minimo, centrada ? 4.0f : 5.0f, 1e-4f);
        EXPECT_NEAR(maximo, centrada ? 6.0f : 7.0f, 1e-4f);
    }
}

// --- rings and nets ---

TEST_F(EscenarioVisualTropasTest, RingsAreMadeMovedAndDestroyedByIdInTheEffectsList) {
    ASSERT_EQ(Iniciar(), 0);
    CListaEfectos* lista = escenario.DarListaEfectos();
    // Other effects may already be in the list, so the checks compare with this count and not with
    // zero.
    const int32_t antes = lista->DarNumRegistradas();
    const int32_t id = escenario.CrearAnillo(CrearVector3(4, 0, 4), 6.0f, kAnilloAlcance, true);
    ASSERT_GE(id, 0);
    CAnilloRango* anillo = escenario.DarAnillo(id);
    ASSERT_NE(anillo, nullptr);
    EXPECT_EQ(anillo->DarEstilo(), kAnilloAlcance);
    EXPECT_EQ(lista->DarNumRegistradas(), antes + 1);
    // Marked: fully grown at once.
    anillo->Interpolar(nullptr, 0.0f);
    // A ring made with the last argument true has its full radius of 6 at fraction 0, with no
    // update run before.
    EXPECT_FLOAT_EQ(anillo->DarRadioDibujado(), 6.0f);
    escenario.MoverAnillo(id, CrearVector3(7, 1, 8));
    EXPECT_FLOAT_EQ(anillo->DarPosicion().z, 8.0f);
    escenario.DestruirAnillo(id);
    EXPECT_EQ(escenario.DarAnillo(id), nullptr);
    EXPECT_EQ(lista->DarNumRegistradas(), antes);
    // An id that no longer names a ring is ignored by both calls, so a caller may hold on to one
    // for too long without harm.
    escenario.DestruirAnillo(id);
    escenario.MoverAnillo(id, CrearVector3(0, 0, 0));
    // A ring alive at the end goes with the scenery.
    EXPECT_GE(escenario.CrearAnillo(CrearVector3(4, 0, 4), 2.0f, kAnilloMedico, false), 0);
}

TEST_F(EscenarioVisualTropasTest, AReleasedNetFadesInTheEffectsListAndIsDeleted) {
    // Without a started scenery there is no net to be had, so callers must be ready for null.
    EXPECT_EQ(escenario.CrearEntidadGraficaRed(), nullptr);
    ASSERT_EQ(Iniciar(), 0);
    CListaEfectos* lista = escenario.DarListaEfectos();
    const int32_t antes = lista->DarNumRegistradas();
    IEntidadGraficaRed* red = escenario.CrearEntidadGraficaRed();
    ASSERT_NE(red, nullptr);
    // The net is given its place and sizes first and joins the effects list with Registrar; making
    // it alone does not add it.
    ASSERT_EQ(red->Init(CrearVector3(2, 0, 2), 1.0f, 3.0f, 2.0f), 0);
    red->Registrar();
    red->PonerTropa(CrearVector3(6, 0, 6), nullptr, 0, 0.5f, 3.0f, 2.0f);
    EXPECT_EQ(lista->DarNumRegistradas(), antes + 1);
    // From here the list looks after the net while it fades and then deletes it, so this pointer
    // must not be used again until it is given a new net.
    escenario.LiberarEntidadGraficaRed(red);
    // Eight ticks are enough for this fade to end, after which the list is back to the count it
    // had before.
    for (int i = 0; i < 8; i++) {
        escenario.Update(uint32_t(i));
    }
    EXPECT_EQ(lista->DarNumRegistradas(), antes);
    // A net alive at the end goes with the scenery.
    red = escenario.CrearEntidadGraficaRed();
    ASSERT_EQ(red->Init(CrearVector3(2, 0, 2), 1.0f, 3.0f, 2.0f), 0);
    red->Registrar();
}

}  // namespace

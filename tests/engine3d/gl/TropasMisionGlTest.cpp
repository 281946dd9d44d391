// The sample mission's troops as the game draws them: the world loaded with the scenery on the
// OpenGL device, stepped, interpolated and drawn frame by frame as the game mode does, from a
// camera over the troop. Soldiers, a machine's crew and arrows in flight are found in the frame as
// the pixels that change when their models are taken away; a corpse as the pixels that changed
// where a soldier fell. The frames are also written into the build's "render-vistas" folder for a
// person to look at; tests/fixtures/render/vistas keeps such frames as they were when these tests
// were written, for comparing by eye, never by the byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "base/SistemaFicheros.h"
#include "combat/ComportamientoTropa.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "engine3d/terrain/TerrenoVisual.h"
#include "movement/Proyectil.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "orders/Aleatorio.h"
#include "orders/Diplomacia.h"
#include "render/draw/gl/ImagenReferencia.h"
#include "render/draw/gl/PruebaGl.h"
#include "render/textures/GestorTexturas.h"
#include "tests/CarpetasPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/ServiciosPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IObjetoGrafico.h"
#include "world/Mundo.h"
// Last: Xlib's short macros would rename GoogleTest's and the game's own names.
#include "tests/render/draw/gl/FotogramaEnPantallaX.h"

namespace {

constexpr int kAncho = 320;
constexpr int kAlto = 240;
constexpr uint32_t kColorFondo = 0xFF000000;
constexpr const char* kMision = "Misiones\\Romanos\\Romanos01.MSS";
// How long the screen may take to show a frame on a loaded machine before the test gives up.
constexpr std::chrono::milliseconds kPlazoPantalla{60000};

class TropasMisionGlTest : public testing::Test {
protected:
    static void SetUpTestSuite() { prueba::IniciarVideoGl(); }

    void SetUp() override {
        raizAnterior = DarRaizDatos() ? DarRaizDatos() : "";
        PonerRaizDatos(VARNHOLT_DATA);
        ASSERT_EQ(pantalla.IniciarGl(kAncho, kAlto), 0);
        DarGestorTexturas()->Reiniciar();
        pantalla.display.DarParametrosMotor()->flagsMotor = kMotorSinNubes;
        mundo.PonerEscenarioVisual(&escenario);
        mundo.PonerConfiguracion(&configuracion);
        configuracion.dificultad = 1;
        PonerSemillaAleatorio(1);
        // The mission's start as the game mode runs it.
        ASSERT_EQ(mundo.CargarMision(kMision, &modo), 0);
        ASSERT_EQ(IniciarAlianzas(), 0);
        PonerColoresUnidades();
        ReconstruirEquipos();
        mundo.IniciarEscenarioVisual(1);
        ASSERT_EQ(mundo.Iniciar(), 0);
        // The Romans are the local player's, as the local game manager makes them.
        mundo.CrearMapasVisibilidad(true, mundo.DarCivilizaciones().DarNumElementos());
        CCivilizacion* romanos = mundo.BuscarObjetoPorNombre("Romanos");
        ASSERT_NE(romanos, nullptr);
        PonerJugadorLocal(DarJugadorDeCivilizacion(romanos));
    }
    void TearDown() override {
        mundo.Cerrar();
        mundo.PonerEscenarioVisual(nullptr);
        escenario.End();
        DarGestorTexturas()->Reiniciar();
        PonerRaizDatos(raizAnterior.c_str());
    }

    static constexpr int32_t kTicksSegundo = 15;

    CTropa* Tropa(const char* civilizacion, const char* nombre) {
        CCivilizacion* civ = mundo.BuscarObjetoPorNombre(civilizacion);
        for (auto* nodo = civ ? civ->DarTropas().DarCabeza() : nullptr; nodo;
             nodo = nodo->siguiente) {
            if (std::string(nodo->elemento->DarNombre()) == nombre) return nodo->elemento;
        }
        return nullptr;
    }
    // Logic ticks, each followed by a frame interpolated half-way, as the main loop runs them.
    void Jugar(int32_t ticks) {
        for (int32_t i = 0; i < ticks; i++) {
            mundo.Actualizar();
            Interpolar(0.5f);
        }
    }
    void Interpolar(float f) {
        escenario.Preparar(&pantalla.contexto, f, false);
        mundo.ActualizarInterpolado(f, f);
    }
    void Mirar(const TVector3& ojo, const TVector3& punto) {
        ASSERT_EQ(pantalla.contexto.DarVista()->MirarDesde(ojo, punto, CrearVector3(0, 1, 0)), 0);
    }
    // The world drawn as it stands, without a new interpolation.
    prueba::TImagen Dibujar() {
        EXPECT_EQ(pantalla.contexto.Activar(true, kColorFondo, true, 1.0f), 0);
        mundo.Render(&pantalla.contexto);
        prueba::TImagen imagen = prueba::CapturarOpaca(pantalla.contexto);
        pantalla.contexto.Desactivar();
        return imagen;
    }
    static int Brillo(uint32_t pixel) {
        return int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF);
    }
    static void Guardar(const std::string& nombre, const prueba::TImagen& imagen) {
        const std::filesystem::path carpeta =
            std::filesystem::path(VARNHOLT_BIN).parent_path() / "render-vistas";
        std::filesystem::create_directories(carpeta);
        (void)prueba::EscribirTga(carpeta / (nombre + ".tga"), imagen);
    }
    static void MostrarModelos(CTropa* tropa, bool mostrar) {
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            IObjetoGrafico* grafico = nodo->elemento->DarCuerpo()->DarGrafico();
            if (grafico) grafico->PonerVisible(mostrar);
        }
    }
    // The projectiles in flight, each hidden or shown; how many have a model.
    int MostrarProyectiles(bool mostrar) {
        int conModelo = 0;
        for (auto* nodo = mundo.DarProyectilesVolando().DarCabeza(); nodo; nodo = nodo->siguiente) {
            CProyectil* proyectil = mundo.DarIndiceProyectiles().Buscar(nodo->elemento);
            IObjetoGrafico* grafico = proyectil ? proyectil->DarCuerpo().DarGrafico() : nullptr;
            if (grafico) {
                grafico->PonerVisible(mostrar);
                conModelo++;
            }
        }
        return conModelo;
    }
    // Plays until the condition holds after a tick, at most that many ticks; whether it held.
    template <typename Condicion>
    bool JugarHasta(int32_t ticks, Condicion condicion) {
        for (int32_t i = 0; i < ticks; i++) {
            Jugar(1);
            if (condicion()) return true;
        }
        return false;
    }
    // The pixels that differ between two frames, and how many colours they have in the first.
    struct TDiferencia {
        int pixeles = 0;
        size_t colores = 0;
    };
    // Over the whole frame, or within the radius of a screen point.
    static TDiferencia Diferencia(const prueba::TImagen& con, const prueba::TImagen& sin,
                                  const TPuntoPantalla* centro = nullptr, int radio = 0) {
        TDiferencia d;
        std::set<uint32_t> colores;
        for (size_t i = 0; i < con.pixels.size(); i++) {
            const int x = int(i % size_t(kAncho));
            const int y = int(i / size_t(kAncho));
            if (centro && (std::abs(x - int(centro->x)) > radio || std::abs(y - int(centro->y)) > radio)) {
                continue;
            }
            if (!prueba::CanalesCerca(con.pixels[i], sin.pixels[i])) {
                d.pixeles++;
                colores.insert(con.pixels[i] & 0xFFFFFF);
            }
        }
        d.colores = colores.size();
        return d;
    }

    // The world drawn as it stands and presented until the X display over the window shows it:
    // the picture the player sees. The screen's scene must be closed first.
    testing::AssertionResult EnPantalla(prueba::TImagen* vista) {
        const auto presentar = [this] {
            if (pantalla.display.BeginScene() != 0) return prueba::TImagen{};
            prueba::TImagen dibujada = Dibujar();
            const bool presentado = pantalla.display.EndScene() == 0 &&
                                    pantalla.display.Presentar(kPresentarEsperar) == 0;
            return presentado ? dibujada : prueba::TImagen{};
        };
        return prueba::FotogramaEnPantallaX(presentar, vista, kPlazoPantalla);
    }

    // The rows a model covers within columns [x0, x1): the pixels that change when it is hidden.
    struct TFigura {
        int arriba = kAlto;
        int abajo = -1;
        int x0 = 0;
        int x1 = kAncho;
    };
    static TFigura Figura(const prueba::TImagen& con, const prueba::TImagen& sin, int x0, int x1) {
        TFigura figura{kAlto, -1, std::max(x0, 0), std::min(x1, kAncho)};
        for (int y = 0; y < kAlto; y++) {
            for (int x = figura.x0; x < figura.x1; x++) {
                const size_t i = size_t(y) * size_t(kAncho) + size_t(x);
                if (!prueba::CanalesCerca(con.pixels[i], sin.pixels[i])) {
                    figura.arriba = std::min(figura.arriba, y);
                    figura.abajo = std::max(figura.abajo, y);
                }
            }
        }
        return figura;
    }
    // The mean colour of the model's pixels in rows [y0, y1) and columns [x0, x1), leaving out
    // those darker than minimo (its shadow).
    struct TColorMedio {
        int r = 0, g = 0, b = 0;
        int pixeles = 0;
    };
    static TColorMedio Media(const prueba::TImagen& con, const prueba::TImagen& sin, int y0,
                             int y1, int x0, int x1, int minimo = 0) {
        long suma[3] = {};
        TColorMedio media;
        for (int y = y0; y < y1; y++) {
            for (int x = x0; x < x1; x++) {
                const size_t i = size_t(y) * size_t(kAncho) + size_t(x);
                if (prueba::CanalesCerca(con.pixels[i], sin.pixels[i]) ||
                    Brillo(con.pixels[i]) < minimo) {
                    continue;
                }
                suma[0] += (con.pixels[i] >> 16) & 0xFF;
                suma[1] += (con.pixels[i] >> 8) & 0xFF;
                suma[2] += con.pixels[i] & 0xFF;
                media.pixeles++;
            }
        }
        if (media.pixeles > 0) {
            media.r = int(suma[0] / media.pixeles);
            media.g = int(suma[1] / media.pixeles);
            media.b = int(suma[2] / media.pixeles);
        }
        return media;
    }
    // A standing figure's chest: below the head, between the arms (the middle third of the
    // figure's widest row there).
    static TColorMedio Pecho(const prueba::TImagen& con, const prueba::TImagen& sin,
                             const TFigura& figura) {
        const int alto = figura.abajo - figura.arriba;
        const int y0 = figura.arriba + alto / 4;
        const int y1 = figura.arriba + alto * 2 / 5;
        int izquierda = kAncho;
        int derecha = -1;
        for (int y = y0; y < y1; y++) {
            for (int x = figura.x0; x < figura.x1; x++) {
                const size_t i = size_t(y) * size_t(kAncho) + size_t(x);
                if (!prueba::CanalesCerca(con.pixels[i], sin.pixels[i])) {
                    izquierda = std::min(izquierda, x);
                    derecha = std::max(derecha, x);
                }
            }
        }
        const int tercio = (derecha - izquierda) / 3;
        return Media(con, sin, y0, y1, izquierda + tercio, derecha - tercio + 1);
    }

    std::string raizAnterior;
    prueba::CPantallaPrueba pantalla;
    CDefinicionesMuestra definiciones;
    CConfiguracionPrueba configuracion;
    CModoJuegoPrueba modo;
    CMundo mundo;
    CEscenarioVisual escenario{&pantalla.display, &mundo.DarAlturasTerreno()};
};

TEST_F(TropasMisionGlTest, TheLegionariesStandOnTheGroundWithTheirModels) {
    CTropa* cohorte = Tropa("Romanos", "PrimeraCohorte");
    ASSERT_NE(cohorte, nullptr);
    ASSERT_GT(cohorte->DarUnidades().DarNumElementos(), 0);
    const TVector3 centro = cohorte->DarPosicion3D();
    Mirar(centro.Sumar(CrearVector3(0, 7, -7)), centro);
    Jugar(20);
    const prueba::TImagen con = Dibujar();
    Guardar("mision-legionarios", con);
    MostrarModelos(cohorte, false);
    const TDiferencia soldados = Diferencia(con, Dibujar());
    EXPECT_GT(soldados.pixeles, kAncho * kAlto / 100) << "the soldiers cover too little";
    EXPECT_GT(soldados.colores, 8u) << "the soldiers are one flat colour";
}

// The soldier as the player sees him on the screen, from the game's height: a click on his chest
// (a quarter of the way down from the top of his head) falls in the box he is picked by.
TEST_F(TropasMisionGlTest, AClickOnASoldiersChestFallsInTheBoxHeIsPickedBy) {
    CTropa* cohorte = Tropa("Romanos", "PrimeraCohorte");
    ASSERT_NE(cohorte, nullptr);
    ASSERT_GT(cohorte->DarUnidades().DarNumElementos(), 0);
    CUnidad* soldado = cohorte->DarUnidades().DarCabeza()->elemento;
    IObjetoGrafico* modelo = soldado->DarCuerpo()->DarGrafico();
    ASSERT_NE(modelo, nullptr);
    const TVector3 pies = soldado->DarPosicion3D();
    Mirar(pies.Sumar(CrearVector3(0, 6, -6)), pies.Sumar(CrearVector3(0, 0.9f, 0)));
    Jugar(20);
    // He alone stands drawn: the pixels his model changes are his.
    MostrarModelos(cohorte, false);
    modelo->PonerVisible(true);
    ASSERT_EQ(pantalla.display.EndScene(), 0);
    pantalla.ventana.Show();
    prueba::TImagen con;
    prueba::TImagen sin;
    ASSERT_TRUE(EnPantalla(&con));
    modelo->PonerVisible(false);
    ASSERT_TRUE(EnPantalla(&sin));
    const auto suyo = [&](int x, int y) {
        const size_t i = size_t(y) * size_t(kAncho) + size_t(x);
        return !prueba::CanalesCerca(con.pixels[i], sin.pixels[i]);
    };
    int arriba = kAlto;
    int abajo = -1;
    for (int y = 0; y < kAlto; y++) {
        for (int x = 0; x < kAncho; x++) {
            if (suyo(x, y)) {
                arriba = std::min(arriba, y);
                abajo = std::max(abajo, y);
            }
        }
    }
    ASSERT_GT(abajo - arriba, 40) << "the soldier is too small to click";
    const int pecho = arriba + (abajo - arriba) / 4;
    int sumaX = 0;
    int pixeles = 0;
    for (int x = 0; x < kAncho; x++) {
        if (suyo(x, pecho)) {
            sumaX += x;
            pixeles++;
        }
    }
    ASSERT_GT(pixeles, 0);
    const int x = sumaX / pixeles;
    int32_t caja[4] = {};
    ASSERT_TRUE(soldado->DarCajaPantalla(&pantalla.contexto, caja));
    EXPECT_GE(x, caja[0]);
    EXPECT_LT(x, caja[0] + caja[2]);
    EXPECT_GE(pecho, caja[1]) << "the box ends below his chest: " << caja[1] << " for a soldier "
                              << arriba << " to " << abajo;
    EXPECT_LT(pecho, caja[1] + caja[3]);
}

// Two sides of one people tell apart on the screen by the tunic: the same legionary, drawn as the
// first player's (red) and then as the fourth's (sky blue), differs on his chest by the two player
// colours and not at all on his legs, which keep his people's colour.
TEST_F(TropasMisionGlTest, ASoldiersTunicTakesHisPlayersColourAndHisLegsKeepHisPeoples) {
    constexpr int32_t kColorCeleste = 3;
    CTropa* cohorte = Tropa("Romanos", "PrimeraCohorte");
    CCivilizacion* romanos = mundo.BuscarObjetoPorNombre("Romanos");
    ASSERT_TRUE(cohorte && romanos);
    ASSERT_EQ(romanos->DarIndiceColor(), 0);
    CUnidad* soldado = cohorte->DarUnidades().DarCabeza()->elemento;
    IObjetoGrafico* modelo = soldado->DarCuerpo()->DarGrafico();
    ASSERT_NE(modelo, nullptr);
    Jugar(20);
    const TVector3 pies = soldado->DarPosicion3D();
    Mirar(pies.Sumar(CrearVector3(0, 4, -4)), pies.Sumar(CrearVector3(0, 0.9f, 0)));
    Interpolar(0.5f);
    // He alone stands drawn, in the same pose in every frame.
    MostrarModelos(cohorte, false);
    modelo->PonerVisible(true);
    ASSERT_EQ(pantalla.display.EndScene(), 0);
    pantalla.ventana.Show();
    prueba::TImagen rojo;
    ASSERT_TRUE(EnPantalla(&rojo));
    romanos->PonerIndiceColor(kColorCeleste);
    PonerColoresUnidades();
    prueba::TImagen celeste;
    ASSERT_TRUE(EnPantalla(&celeste));
    Guardar("mision-colores-jugador", celeste);
    modelo->PonerVisible(false);
    prueba::TImagen sin;
    ASSERT_TRUE(EnPantalla(&sin));

    // His own pixels: others near him may be drawn too.
    int32_t caja[4] = {};
    ASSERT_TRUE(soldado->DarCajaPantalla(&pantalla.contexto, caja));
    const TFigura figura = Figura(rojo, sin, caja[0] - 4, caja[0] + caja[2] + 4);
    ASSERT_GT(figura.abajo - figura.arriba, 60) << "the soldier is too small to measure";
    const TColorMedio pechoRojo = Pecho(rojo, sin, figura);
    const TColorMedio pechoCeleste = Pecho(celeste, sin, figura);
    ASSERT_GT(pechoRojo.pixeles, 20);
    EXPECT_GT(pechoRojo.r, pechoRojo.g + 60) << "the first player's tunic is not red";
    EXPECT_GT(pechoRojo.r, pechoRojo.b + 60) << "the first player's tunic is not red";
    EXPECT_GT(pechoCeleste.b, pechoCeleste.r + 60) << "the fourth player's tunic is not sky blue";
    EXPECT_GT(pechoCeleste.g, pechoCeleste.r + 40) << "the fourth player's tunic is not sky blue";
    // The legs: the same pixels for both players, in the legionaries' red.
    int piernas = 0;
    int cambiadas = 0;
    const int rodillas = figura.arriba + (figura.abajo - figura.arriba) * 3 / 4;
    for (int y = rodillas; y < figura.abajo; y++) {
        for (int x = figura.x0; x < figura.x1; x++) {
            const size_t i = size_t(y) * size_t(kAncho) + size_t(x);
            if (prueba::CanalesCerca(rojo.pixels[i], sin.pixels[i])) continue;
            piernas++;
            cambiadas += prueba::CanalesCerca(rojo.pixels[i], celeste.pixels[i]) ? 0 : 1;
        }
    }
    ASSERT_GT(piernas, 20);
    EXPECT_EQ(cambiadas, 0) << "the legs changed with the player colour";
    constexpr int kSombra = 120;
    const TColorMedio piernasRojo =
        Media(rojo, sin, rodillas, figura.abajo, figura.x0, figura.x1, kSombra);
    ASSERT_GT(piernasRojo.pixeles, 10);
    EXPECT_GT(piernasRojo.r, piernasRojo.g + 40) << "the legs lost the people's colour";
}

TEST_F(TropasMisionGlTest, TheSelectedSoldiersStandInLightRings) {
    CTropa* sagitarios = Tropa("Romanos", "Sagitarios");
    ASSERT_NE(sagitarios, nullptr);
    const TVector3 centro = sagitarios->DarPosicion3D();
    Mirar(centro.Sumar(CrearVector3(0, 5, -5)), centro);
    Jugar(2);
    const prueba::TImagen suelta = Dibujar();
    sagitarios->ResaltarCuerpos(true);
    const prueba::TImagen seleccionada = Dibujar();
    Guardar("mision-seleccion", seleccionada);
    // The rings lighten the ground around each soldier's feet, where the shadow alone darkens it.
    int aclarados = 0;
    for (size_t i = 0; i < suelta.pixels.size(); i++) {
        const int antes = Brillo(suelta.pixels[i]);
        aclarados += Brillo(seleccionada.pixels[i]) > antes + 90 ? 1 : 0;
    }
    EXPECT_GT(aclarados, 60);
}

TEST_F(TropasMisionGlTest, TheCatapultStandsWithItsCrew) {
    CTropa* catapulta = Tropa("Romanos", "Catapulta");
    ASSERT_NE(catapulta, nullptr);
    ASSERT_GT(catapulta->DarUnidades().DarNumElementos(), 1) << "a machine and its crew";
    Jugar(60);
    const TVector3 centro = catapulta->DarPosicion3D();
    Mirar(centro.Sumar(CrearVector3(0, 5, -5)), centro);
    Interpolar(0.5f);
    const prueba::TImagen con = Dibujar();
    Guardar("mision-catapulta", con);
    // Each of them drawn: the frame changes as each is taken away.
    for (auto* nodo = catapulta->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const prueba::TImagen antes = Dibujar();
        nodo->elemento->DarCuerpo()->DarGrafico()->PonerVisible(false);
        EXPECT_GT(Diferencia(antes, Dibujar()).pixeles, 20);
    }
}

TEST_F(TropasMisionGlTest, ArrowsFlyBetweenTwoArcherTroopsInReach) {
    // Two hostile archer troops on the open ground west of the river.
    const auto nueva = [&](const char* civilizacion, const char* tipo, const char* formacion,
                           float z) {
        return mundo.CrearTropa(mundo.BuscarObjetoPorNombre(civilizacion), 0.0f,
                                CrearVector3(12.0f, 0.0f, z), 10, tipo, formacion, false);
    };
    CTropa* sagitarios = nueva("Romanos", "SAGITARIO", "SAGITARIO_DISPERSA", 24.0f);
    CTropa* vigias = nueva("Barbaros", "ARQUERO_BARBARO", "ARQUERO_BARBARO_DEFAULT", 36.0f);
    ASSERT_TRUE(sagitarios && vigias);
    sagitarios->DarComportamiento()->Atacar(vigias->DarHandle(), false);
    vigias->DarComportamiento()->Atacar(sagitarios->DarHandle(), false);
    const auto volando = [&] { return mundo.DarProyectilesVolando().DarNumElementos() > 0; };
    ASSERT_TRUE(JugarHasta(20 * kTicksSegundo, volando)) << "no arrow was shot";
    // A few ticks on, the arrows are well on their way; the camera sees both troops.
    Jugar(3);
    ASSERT_TRUE(volando());
    const TVector3 medio = sagitarios->DarPosicion3D().Sumar(vigias->DarPosicion3D()).Escalar(0.5f);
    const float distancia = sagitarios->DarPosicion3D().Restar(vigias->DarPosicion3D()).Modulo();
    Mirar(medio.Sumar(CrearVector3(0, distancia * 0.6f, -distancia * 0.6f)), medio);
    Interpolar(0.5f);
    const prueba::TImagen con = Dibujar();
    Guardar("mision-flechas", con);
    ASSERT_GT(MostrarProyectiles(false), 0) << "no arrow has a model";
    EXPECT_GT(Diferencia(con, Dibujar()).pixeles, 0) << "no arrow is drawn";
}

TEST_F(TropasMisionGlTest, AFallenArcherLiesWhereHeFell) {
    CTropa* sagitarios = Tropa("Romanos", "Sagitarios");
    ASSERT_NE(sagitarios, nullptr);
    CUnidad* caido = sagitarios->DarUnidades().DarCabeza()->elemento;
    const TVector3 sitio = caido->DarPosicion3D();
    Mirar(sitio.Sumar(CrearVector3(0, 4, -4)), sitio);
    Jugar(2);
    // The ground there, the troop hidden.
    MostrarModelos(sagitarios, false);
    const prueba::TImagen suelo = Dibujar();
    caido->RecibirDanyo(caido->DarVida() + 100);
    CMuertos* muertos = escenario.DarMuertos();
    ASSERT_NE(muertos, nullptr);
    ASSERT_TRUE(JugarHasta(20 * kTicksSegundo, [&] {
        return muertos->DarNumMuertos3D() + muertos->DarNumPlanos() > 0;
    })) << "the archer left no corpse";
    // A second later the corpse has faded in; the living archers are hidden again.
    Jugar(kTicksSegundo);
    MostrarModelos(sagitarios, false);
    const prueba::TImagen cadaver = Dibujar();
    Guardar("mision-caido", cadaver);
    TPuntoPantalla centro;
    ASSERT_TRUE(pantalla.contexto.ProyectarPunto(sitio, &centro));
    const TDiferencia d = Diferencia(cadaver, suelo, &centro, 25);
    EXPECT_GT(d.pixeles, 30) << "no corpse where the archer fell";
    EXPECT_GT(d.colores, 4u);
}

// A soldier hiding in the grass crouches, seen level at his chest's height from two sides at right
// angles: his figure keeps more than half his standing height on the screen both ways, where a
// body lying flat, along or across the view, keeps far less.
TEST_F(TropasMisionGlTest, AHiddenSoldierCrouchesAndDoesNotLieLikeTheDead) {
    CTropa* cohorte = Tropa("Romanos", "PrimeraCohorte");
    ASSERT_NE(cohorte, nullptr);
    CUnidad* soldado = cohorte->DarUnidades().DarCabeza()->elemento;
    const CCuerpoUnidad* cuerpo = soldado->DarCuerpo();
    Jugar(2);
    const TVector3 lados[] = {CrearVector3(4, 0, 0), CrearVector3(0, 0, 4)};
    // His height on the screen seen from each side where he stands now, the rest of his cohort
    // hidden.
    const auto alturas = [&] {
        const TVector3 sitio = soldado->DarPosicion3D().Sumar(CrearVector3(0, 0.9f, 0));
        std::vector<int> medidas;
        for (const TVector3& lado : lados) {
            Mirar(sitio.Sumar(lado), sitio);
            Interpolar(0.5f);
            MostrarModelos(cohorte, false);
            const prueba::TImagen suelo = Dibujar();
            soldado->DarCuerpo()->DarGrafico()->PonerVisible(true);
            const TFigura figura = Figura(Dibujar(), suelo, 0, kAncho);
            medidas.push_back(figura.abajo - figura.arriba);
        }
        return medidas;
    };
    const std::vector<int> de_pie = alturas();
    // The cohort shuffles into its ranks now and then, and a step ends the gesture: it is asked
    // again until the soldier has hidden to the end.
    ASSERT_TRUE(JugarHasta(60 * kTicksSegundo, [&] {
        if (cuerpo->DarAnimacionActual() != ANIM_TUMBAR) {
            soldado->DarCuerpo()->Ocultarse();
            return false;
        }
        const CAnimacionModelo& animacion = cuerpo->DarAnimacion();
        return animacion.DarFrameActual() + 1 >= animacion.DarNumFramesActual();
    })) << "the soldier never lay down to hide";
    const std::vector<int> oculto = alturas();
    Guardar("mision-oculto", Dibujar());
    for (size_t i = 0; i < de_pie.size(); i++) {
        SCOPED_TRACE(i);
        ASSERT_GT(de_pie[i], 0) << "the soldier is not on the screen";
        EXPECT_GT(2 * oculto[i], de_pie[i]) << "the hidden soldier lies flat";
    }
}

}  // namespace

// Chat lines and notices: who may read a line here, how it is composed and cut, what it sounds;
// notices dropped where the camera looks, merged with a near one of their kind or by their
// entity, kept without a marker when there is no model, and aged until they go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/TablaTextos.h"
#include "frontend/Configuracion.h"
#include "gui/VentanaGUI.h"
#include "interface/InterfazJuego.h"
#include "interface/ListaMensajesChat.h"
#include "orders/Diplomacia.h"
#include "orders/GestorRedJuego.h"
#include "tests/interface/ModoJuegoInterfazPrueba.h"
#include "tests/interface/MundoCamara.h"
#include "tests/movement/presentation/SonidosPrueba.h"
#include "troops/Civilizacion.h"

namespace {

// A game manager that says whether the game is played over the network.
class CGestorChatPrueba : public CGestorRedJuego {
public:
    // Sets the inherited multijugador flag, the one thing that tells the two kinds of manager
    // apart in these tests.
    explicit CGestorChatPrueba(bool multi) { multijugador = multi; }
};

// Roma is played here and allied with Etruria; Galia is an enemy of both.
class AvisosChatTest : public MundoCamaraTest {
protected:
    // The order matters: diplomacy is started before the sides are made, the alliances are set up
    // once all three exist, and the local player is looked up from the player that Bando()
    // registered for Roma. The interface is initialised after that, with a mode that already
    // points at the world, and gets its camera last.
    void SetUp() override {
        MundoCamaraTest::SetUp();
        DarConfiguracion()->GAME_RES = 2;
        modo.mundo = &mundo;
        modo.interfaz = &interfaz;
        mundo.PonerModoJuego(&modo);
        IniciarDiplomacia();
        roma = Bando("Roma");
        etruria = Bando("Etruria");
        galia = Bando("Galia");
        ASSERT_EQ(IniciarAlianzas(), 0);
        CrearAlianza(roma, etruria, false);
        roma->PonerLocal(true);
        PonerJugadorLocal(DarJugadorDeCivilizacion(roma));
        ASSERT_EQ(interfaz.Init(&modo, 0), 0);
        interfaz.PonerCamara(&camara);
        // The ground point is worked out from the camera's own look-at point and angles, so the
        // distances in the notice tests are measured from what the view is centred on.
        const TVector3 mira = camara.PuntoMiradoEnTerreno(camara.puntoMira, camara.angulo.x,
                                                          camara.angulo.y, camara.angulo.z);
        lejos = CrearVector2D(mira.x + 15.0f, mira.z);
    }
    // The interface is released while the diplomacy and the mode it worked with still exist. The
    // world's mode pointer is cleared because modo belongs to this fixture and is destroyed before
    // the inherited world. The configuration is shared and outlives the test, so GAME_RES goes
    // back to 0.
    void TearDown() override {
        interfaz.Liberar();
        TerminarDiplomacia();
        mundo.PonerModoJuego(nullptr);
        DarConfiguracion()->GAME_RES = 0;
        MundoCamaraTest::TearDown();
    }
    // Adds the side to the world and then registers a player for it, which SetUp() needs to find
    // Roma's player. A failed add is reported with EXPECT because the ASSERT macros cannot be used
    // in a function that returns a value.
    CCivilizacion* Bando(const char* nombre) {
        CCivilizacion* civilizacion = mundo.NuevaCivilizacion(nombre);
        EXPECT_TRUE(mundo.AnyadirCivilizacion(civilizacion));
        AnyadirJugadorDeCivilizacion(civilizacion);
        return civilizacion;
    }
    // The assignment destroys the manager of the previous call, so the interface is handed the new
    // pointer at once, before anything else uses it.
    void Multijugador(bool multi) {
        gestor = std::make_unique<CGestorChatPrueba>(multi);
        interfaz.PonerGestorJuego(gestor.get());
    }
    // The buffer starts zeroed, so when nothing is composed the result is an empty string; the
    // visibility test reads an empty result as "not shown".
    std::u16string Linea(const char16_t* emisor, const char16_t* destinatario,
                         const char16_t* texto, int32_t tipo, bool forzar = false) const {
        char16_t linea[CInterfazJuego::kLongitudLineaChat] = {};
        interfaz.ComponerLineaChat(linea, CInterfazJuego::kLongitudLineaChat, emisor,
                                   destinatario, texto, tipo, forzar);
        return linea;
    }
    // Builds a notice with a life of 225 ticks and a flash of 50. Its valor is 1 when it is about
    // an entity and 0 when it is only about a place, for which idEnte stays 0.
    TAvisoJuego Aviso(int32_t tipo, TVector2D punto, int32_t idEnte = 0) const {
        TAvisoJuego aviso;
        aviso.tipo = tipo;
        aviso.vida = 225;
        aviso.destello = 50;
        aviso.idEnte = idEnte;
        aviso.valor = idEnte != 0 ? 1 : 0;
        aviso.punto = punto;
        return aviso;
    }
    // Keeps z, so the distance between the two points is exactly the size of dx.
    static TVector2D Mas(TVector2D punto, float dx) { return CrearVector2D(punto.x + dx, punto.z); }

    CServiciosShellPrueba shell;
    CRaizDatosJuego raiz;
    prueba::CSonidosPrueba sonidos;
    CModoJuegoInterfazPrueba modo;
    CInterfazJuego interfaz;
    std::unique_ptr<CGestorChatPrueba> gestor;
    CCivilizacion* roma = nullptr;
    CCivilizacion* etruria = nullptr;
    CCivilizacion* galia = nullptr;
    // A point 15 from where the camera looks.
    TVector2D lejos;
};

TEST_F(AvisosChatTest, ALineIsShownOnlyToThoseItIsFor) {
    struct TCaso {
        const char16_t* emisor;
        const char16_t* destinatario;
        int32_t tipo;
        bool forzar;
        bool multi;
        bool mostrada;
    };
    // Roma is the local reader. Etruria's line to its enemies is hidden because Roma is its ally,
    // while Galia's is shown because Roma is its enemy. Forcing shows Galia's line to its allies,
    // but does not help a line to a recipient that does not exist. An unknown sender is hidden
    // even in a game played alone, and kind 4 needs no names at all.
    const TCaso casos[] = {
        {u"Roma", u"Nadie", CHAT_JUGADOR, false, false, false},
        {u"Roma", u"Nadie", CHAT_JUGADOR, true, true, false},
        {u"Galia", u"Roma", CHAT_JUGADOR, false, true, true},
        {u"Galia", u"Etruria", CHAT_JUGADOR, false, true, false},
        {u"Roma", u"Galia", CHAT_JUGADOR, false, true, true},
        {u"Galia", u"", CHAT_ALIADOS, false, true, false},
        {u"Galia", u"", CHAT_ALIADOS, true, true, true},
        {u"Roma", u"", CHAT_ALIADOS, false, true, true},
        {u"Etruria", u"", CHAT_ALIADOS, false, true, true},
        {u"Etruria", u"", CHAT_ENEMIGOS, false, true, false},
        {u"Galia", u"", CHAT_ENEMIGOS, false, true, true},
        {u"Galia", u"", CHAT_ALIADOS, false, false, true},  // alone, every side is played here
        {u"Bárbaro", u"", CHAT_ALIADOS, false, false, false},
        {u"Galia", u"", CHAT_TODOS, false, true, true},
        {u"", u"", 4, false, true, true},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(testing::Message() << "tipo " << caso.tipo << " forzar " << caso.forzar
                                        << " multi " << caso.multi);
        // The manager is replaced for each row, since whether the game is played over the network
        // changes who may read the line.
        Multijugador(caso.multi);
        EXPECT_EQ(!Linea(caso.emisor, caso.destinatario, u"Ave", caso.tipo, caso.forzar).empty(),
                  caso.mostrada);
    }
}

TEST_F(AvisosChatTest, ALineNamesItsSenderAndRecipientsInTheirColoursThenTheCleanedText) {
    // The words come from the text table, so the expected line follows whatever language is loaded
    // instead of fixing one.
    const std::u16string a = DarTexto("LTEXT_CHAT_PREPOSICION_DESTINO");
    // The spaces around the text and everything from the // on are dropped, so "  Ave  //
    // comentario" ends as "Ave". In the literals \b is a single character and the four digits
    // after it are plain text, which together make a colour mark.
    EXPECT_EQ(Linea(u"Roma", u"", u"  Ave  // comentario", CHAT_TODOS),
              u" Roma \bffff (" + a + u" " + DarTexto("LTEXT_CHAT_TODOS_L") +
                  u"): \b- \bffffAve");
    EXPECT_EQ(Linea(u"Roma", u"Etruria", u"Ave", CHAT_JUGADOR),
              u" Roma \bff0f (" + a + u" Etruria): \b- \bffffAve");
    // With no sender there is no name and no recipient part, just the colour mark and the text;
    // the tab before the // is trimmed like a space.
    EXPECT_EQ(Linea(u"", u"", u"Ave\t//", 4), u"\bffffAve");
    // The text alone is longer than a line may be. The 611 characters expected count the whole
    // line, with sender, recipients and colour marks, so the text is what gets cut.
    const std::u16string largo(700, u'x');
    EXPECT_EQ(Linea(u"Roma", u"", largo.c_str(), CHAT_ENEMIGOS).size(), 611u);
}

TEST_F(AvisosChatTest, EachKindOfLineHasItsSoundAndGoesIntoTheChatList) {
    const struct {
        int32_t tipo;
        const char* sonido;
    } casos[] = {{CHAT_TODOS, "IASG"}, {CHAT_JUGADOR, "IASG"}, {CHAT_ALIADOS, "IAAL"},
                 {CHAT_ENEMIGOS, "IAEN"}, {4, nullptr}};
    for (const auto& caso : casos) {
        // Cleared on each pass so that Nombres() holds the sounds of this line alone.
        sonidos.toques.clear();
        interfaz.AnyadirMensajeChat(u"Ave", u"Roma", u"Etruria", caso.tipo, false);
        EXPECT_EQ(sonidos.Nombres(), caso.sonido ? std::vector<std::string>{caso.sonido}
                                                 : std::vector<std::string>{})
            << caso.tipo;
    }
    // One line for each of the five kinds: kind 4 makes no sound but is still kept.
    EXPECT_EQ(interfaz.DarLineasChat().size(), 5u);
    interfaz.AnyadirMensajeChat(u"Ave", u"Roma", u"Nadie", CHAT_JUGADOR, false);
    EXPECT_EQ(interfaz.DarLineasChat().size(), 5u) << "a line to nobody is not shown";
    // The game screen's chat list shows the same lines for their while.
    const auto* lista = dynamic_cast<const CListaMensajesChat*>(
        interfaz.DarPantallaJuego()->BuscarHijo("ChatMensajes"));
    // The cast gives null both when the screen has no such child and when the child is of another
    // class, so this covers the two cases before the pointer is used.
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->DarHistorial(), interfaz.DarLineasChat());
    EXPECT_GT(lista->DarNumLineas(), 0);
}

TEST_F(AvisosChatTest, AScriptsLineShowsOnlyWhileTheProfileShowsChat) {
    // The switch lives in the shared configuration, which the fixture does not put back; the test
    // itself ends with it on.
    DarConfiguracion()->MOSTRAR_CHAT = false;
    interfaz.AnyadirMensajeChatScript(u"Ave");
    EXPECT_TRUE(interfaz.DarLineasChat().empty());
    DarConfiguracion()->MOSTRAR_CHAT = true;
    interfaz.AnyadirMensajeChatScript(u"Ave");
    ASSERT_EQ(interfaz.DarLineasChat().size(), 1u);
    // Two lines were sent and one sound was heard, so the line that was not shown was silent as
    // well.
    EXPECT_EQ(sonidos.Nombres(), std::vector<std::string>{"IASG"});
}

TEST_F(AvisosChatTest, NearAttackNoticesMakeOneAndFarOnesTwo) {
    // The limit is 30 and is not included: a second notice at 29.9 joins the first, one at exactly
    // 30.0 stands by itself.
    const struct {
        float distancia;
        size_t avisos;
    } casos[] = {{20.0f, 1}, {29.9f, 1}, {30.0f, 2}, {40.0f, 2}};
    for (const auto& caso : casos) {
        // Starting the interface again empties its notices, so that each distance begins with
        // none. The camera has to be given again after Init().
        interfaz.Liberar();
        ASSERT_EQ(interfaz.Init(&modo, 0), 0);
        interfaz.PonerCamara(&camara);
        interfaz.AnyadirAviso(Aviso(AVISO_TROPA_ATACADA, lejos));
        interfaz.AnyadirAviso(Aviso(AVISO_TROPA_ATACADA, Mas(lejos, caso.distancia)));
        EXPECT_EQ(interfaz.DarAvisos().size(), caso.avisos) << caso.distancia;
        // The last notice's point follows the second notice even when that one was merged and made
        // no entry of its own.
        EXPECT_EQ(interfaz.DarPuntoUltimoAviso().x, lejos.x + caso.distancia);
    }
}

TEST_F(AvisosChatTest, ANoticeWhereTheCameraLooksMakesNoSoundNoLineAndNoNotice) {
    // The point lejos is 15 from where the camera looks, so 10.5 back towards it leaves 4.5, near
    // enough for the notice to be dropped whole.
    interfaz.AnyadirAviso(Aviso(AVISO_TROPA_ATACADA, Mas(lejos, -10.5f)));
    EXPECT_TRUE(interfaz.DarAvisos().empty());
    EXPECT_TRUE(sonidos.toques.empty());
    EXPECT_TRUE(interfaz.DarLineasChat().empty());

    interfaz.AnyadirAviso(Aviso(AVISO_TROPA_ATACADA, lejos));
    ASSERT_EQ(interfaz.DarAvisos().size(), 1u);
    EXPECT_EQ(interfaz.DarAvisos()[0]->color, kColorAvisoRojo);
    EXPECT_EQ(interfaz.DarAvisos()[0]->modelo, nullptr) << "no scenery: no marker";
    // The order counts: IAAM is played before IAMT. The extra parentheses keep the preprocessor
    // from splitting the macro's arguments at the comma inside the braces.
    EXPECT_EQ(sonidos.Nombres(), (std::vector<std::string>{"IAAM", "IAMT"}));
    EXPECT_EQ(interfaz.DarLineasChat(), std::vector<std::u16string>{
                                            u"\bffff" +
                                            std::u16string(DarTexto("LTEXT_CHAT_TROOP_UNDER_ATTACK"))});
    EXPECT_EQ(interfaz.DarVoces(), std::vector<int32_t>{2});
}

TEST_F(AvisosChatTest, AHeroNoticeMergesOnlyWithOneAboutTheSameEntity) {
    interfaz.AnyadirAviso(Aviso(AVISO_HEROE_ATACADO, lejos, 7));
    // The same kind at the very same point, yet a second notice: for heroes the entity decides,
    // not the distance.
    interfaz.AnyadirAviso(Aviso(AVISO_HEROE_ATACADO, lejos, 8));
    EXPECT_EQ(interfaz.DarAvisos().size(), 2u);
    // A troop notice 50 away would stand apart, since its limit is 30. This one is about entity 7
    // again, so it moves the first notice and the count stays at two.
    interfaz.AnyadirAviso(Aviso(AVISO_HEROE_ATACADO, Mas(lejos, 50.0f), 7));
    ASSERT_EQ(interfaz.DarAvisos().size(), 2u);
    EXPECT_EQ(interfaz.DarAvisos()[0]->punto.x, lejos.x + 50.0f) << "it moves to the new point";
    // Two constructions with the same point and the same entity still add two entries, 2 + 2 = 4.
    interfaz.AnyadirAviso(Aviso(AVISO_CONSTRUCCION, lejos, 7));
    interfaz.AnyadirAviso(Aviso(AVISO_CONSTRUCCION, lejos, 7));
    EXPECT_EQ(interfaz.DarAvisos().size(), 4u) << "constructions never merge";
}

TEST_F(AvisosChatTest, ANoticeGoesWhenItsLifeRunsOutAndAnEndedSiegeAtTheNextTick) {
    TAvisoJuego corto = Aviso(AVISO_ENTRENAMIENTO, lejos);
    // A life of 3 lasts two ticks and ends in the third: 3, 2, 1, 0.
    corto.vida = 3;
    interfaz.AnyadirAviso(corto);
    // Its life is still the full 225, so when it goes at the first tick the cause is the ended
    // siege, not its age. At a distance of 5 it does not merge with the training notice, which is
    // of another kind.
    interfaz.AnyadirAviso(Aviso(AVISO_ASEDIO, Mas(lejos, 5.0f), 99));
    ASSERT_EQ(interfaz.DarAvisos().size(), 2u);
    EXPECT_EQ(interfaz.DarAvisoActual(), 2);
    interfaz.Tick();
    ASSERT_EQ(interfaz.DarAvisos().size(), 1u) << "no village besieged: the siege notice goes";
    EXPECT_EQ(interfaz.DarAvisos()[0]->tipo, AVISO_ENTRENAMIENTO);
    // The flash falls by one each tick, from 50 to 49, apart from the notice's life.
    EXPECT_EQ(interfaz.DarAvisos()[0]->destello, 49);
    interfaz.Tick();
    EXPECT_EQ(interfaz.DarAvisos().size(), 1u);
    interfaz.Tick();
    EXPECT_TRUE(interfaz.DarAvisos().empty());
}

}  // namespace

// The in-game widgets on the sample layout over a small world: the troop icon's width, hits and
// dead entries, the info panel's icons and rows, the group buttons' parameter, and the chat list's
// lifetime and trimming.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/TablaTextos.h"
#include "interface/BotonGrupoSeleccion.h"
#include "interface/BotonOrden.h"
#include "interface/IconoTropa.h"
#include "interface/ListaMensajesChat.h"
#include "interface/PantallaInfo.h"
#include "tests/interface/PartidaInterfazPrueba.h"

namespace {

// A window inside the game screen that writes down the events its children send.
class CVentanaAnotada : public CVentanaGUI {
public:
    // Keeps a copy of the event in order of arrival, so a test can check how many were sent as
    // well as what they carried.
    bool NotificarEvento(const TEventoGUI& evento) override {
        eventos.push_back(evento);
        return true;
    }
    std::vector<TEventoGUI> eventos;
};

// Puts a recording window inside the game screen. Icons made by the helper have it as parent, so
// their clicks end up in its eventos.
class WidgetsInterfazTest : public PartidaInterfazTest {
protected:
    void SetUp() override {
        PartidaInterfazTest::SetUp();
        interfaz.Iniciar();
        static constexpr int32_t kRect[4] = {0, 0, 400, 200};
        TDescControlGUI desc;
        desc.padre = interfaz.DarPantallaJuego();
        desc.rect = kRect;
        desc.nombre = "Anotada";
        ASSERT_EQ(ventana->Init(desc, ST_NORMAL, nullptr), 0);
        interfaz.DarPantallaJuego()->AnyadirHijo(ventana);
    }

    // An icon of the test type in the recording window, holding the troops.
    CIconoTropa* Icono(const std::vector<CTropa*>& tropas) {
        auto* icono = new CIconoTropa;
        EXPECT_EQ(icono->Init(tipo, ventana, CPantallaInfo::kIdIconoSeleccion, nullptr, false), 0);
        ventana->AnyadirHijo(icono);
        // Entries follow the order of the vector, so entry i stands for tropas[i] until one of
        // them is dropped.
        for (CTropa* tropa : tropas) {
            EXPECT_EQ(icono->AnyadirEntidad(tropa->DarHandle(), TEntradaIcono::kTropa), 0);
        }
        return icono;
    }
    CPantallaInfo* PanelInfo() const {
        // Gives null if the child is missing or is of another class, which is why the tests assert
        // the result before using it.
        return dynamic_cast<CPantallaInfo*>(
            interfaz.DarPantallaInterfaz()->BuscarHijo(CPantallaInfo::kTipo));
    }
    // Draw calls of one drawing of the control.
    static size_t Dibujos(CControlGUI* control, CRenderContext* contexto) {
        // The record of draw calls is shared, so it is emptied first; the size afterwards counts
        // this one drawing.
        prueba::Dibujos().clear();
        control->Dibujar(contexto, 0, 0);
        return prueba::Dibujos().size();
    }

    CVentanaAnotada* ventana = new CVentanaAnotada;
};

// The picture takes the first 32 pixels and each entry has a column 7 wide after it. At x = 40,
// (40 - 32) / 7 gives entry 1, and 51 gives entry 2. 52 is already outside, and 10 lies on the
// picture, which gives -1 unless acotar pulls it to entry 0.
TEST_F(WidgetsInterfazTest, AnIconOfThreeTroopsIs52WideAndAClickAt40HitsTheSecond) {
    std::vector<CTropa*> tropas = {Tropa(roma, 4, 4), Tropa(roma, 6, 4), Tropa(roma, 8, 4)};
    CIconoTropa* icono = Icono(tropas);
    EXPECT_EQ(icono->DarAncho(), 52);
    struct TCaso {
        int32_t x;
        bool acotar;
        int32_t entrada;
    };
    for (const TCaso& caso : {TCaso{40, false, 1}, TCaso{10, false, -1}, TCaso{10, true, 0},
                              TCaso{32, false, 0}, TCaso{51, false, 2}, TCaso{52, false, -1}}) {
        EXPECT_EQ(icono->EntradaEnPunto(caso.x, caso.acotar), caso.entrada) << caso.x;
    }
    // Mouse events come in the parent's coordinates: with the icon at x = 10, a pointer at 50 is
    // column 40 of the icon, the second entry.
    icono->PonerPosicion(10, 20);
    EXPECT_TRUE(icono->BotonRaton(50, 30, 1, kBotonIzquierdo, true));
    EXPECT_TRUE(icono->BotonRaton(50, 30, 0, kBotonIzquierdo, true));
    // Press and release together make one event, not two.
    ASSERT_EQ(ventana->eventos.size(), 1u);
    EXPECT_EQ(ventana->eventos[0].tipo, kEventoClicIzquierdo);
    EXPECT_EQ(ventana->eventos[0].valor, tropas[1]->DarHandle());
    EXPECT_EQ(ventana->eventos[0].origen, icono);
}

// On the picture of an icon with one entry, the right button stands for that entry and sends its
// handle. The left one sends -1, since the picture itself was hit and no column.
TEST_F(WidgetsInterfazTest, ARightClickOnThePictureOfASingleEntryIconHitsThatEntry) {
    CTropa* tropa = Tropa(roma, 4, 4);
    CIconoTropa* icono = Icono({tropa});
    EXPECT_EQ(icono->DarAncho(), 38);
    struct TCaso {
        int32_t boton;
        int32_t tipo;
        int32_t valor;
    };
    for (const TCaso& caso : {TCaso{kBotonDerecho, kEventoClicDerecho, tropa->DarHandle()},
                              TCaso{kBotonIzquierdo, kEventoClicIzquierdo, -1}}) {
        ventana->eventos.clear();
        icono->BotonRaton(10, 10, 1, caso.boton, true);
        icono->BotonRaton(10, 10, 0, caso.boton, true);
        ASSERT_EQ(ventana->eventos.size(), 1u) << caso.boton;
        EXPECT_EQ(ventana->eventos[0].tipo, caso.tipo);
        EXPECT_EQ(ventana->eventos[0].valor, caso.valor);
    }
    ventana->eventos.clear();
    // 34 lies in the first column, from 32 to 38, so the event carries the troop's handle.
    icono->DobleClick(34, 10, kBotonDerecho, true);
    ASSERT_EQ(ventana->eventos.size(), 1u);
    EXPECT_EQ(ventana->eventos[0].tipo, kEventoDobleClicDerecho);
    EXPECT_EQ(ventana->eventos[0].valor, tropa->DarHandle());
}

TEST_F(WidgetsInterfazTest, AnEntryWhoseEntityDiesLeavesWithinAFrameAndTheIconNarrows) {
    std::vector<CTropa*> tropas = {Tropa(roma, 4, 4), Tropa(roma, 6, 4), Tropa(roma, 8, 4)};
    CIconoTropa* icono = Icono(tropas);
    // Read before the troop is destroyed, because its pointer must not be used afterwards.
    const int32_t muerta = tropas[0]->DarHandle();
    mundo.DestruirTropa(tropas[0]);
    icono->Actualizar(0.0f, 0.0f);
    // One column less: 52 - 7 = 45.
    EXPECT_EQ(icono->DarAncho(), 45);
    ASSERT_EQ(icono->DarNumEntradas(), 2);
    // The last entry took the dead one's place.
    EXPECT_EQ(icono->DarEntidad(0), tropas[2]->DarHandle());
    EXPECT_EQ(icono->DarEntidad(1), tropas[1]->DarHandle());
    EXPECT_NE(icono->DarEntidad(0), muerta);
}

// The hovered entry is the one under the pointer, whichever entry dies and takes the last one's
// place; with 33 entries the array shrinks as the last one goes.
TEST_F(WidgetsInterfazTest, TheHoveredEntryStaysOrGoesWithItsOwnTroopWhenAnEntryDies) {
    // The fields encima and muere are entry indexes. In {3, 2, 0, true} entry 0 dies and the
    // hovered entry 2 moves into its place, so the hover must follow the troop and not the old
    // index. In {3, 0, 0, false} another troop moves under index 0 and must not inherit the hover.
    struct TCaso {
        int32_t entradas;
        int32_t encima;
        int32_t muere;
        bool sigueEncima;
    };
    for (const TCaso& caso : {TCaso{3, 0, 0, false}, TCaso{3, 2, 0, true}, TCaso{3, 2, 2, false},
                              TCaso{3, 1, 2, true}, TCaso{33, 32, 32, false}}) {
        std::vector<CTropa*> tropas;
        for (int32_t i = 0; i < caso.entradas; i++) {
            // Lays the troops out in rows of 11, two units apart, so that 33 of them find room:
            // number 32 stands at (24, 8).
            tropas.push_back(Tropa(roma, 4.0f + float(i % 11) * 2.0f, 4.0f + float(i / 11) * 2.0f));
        }
        CIconoTropa* icono = Icono(tropas);
        // Middle of the hovered entry's column: entry 2 gives 32 + 14 + 3 = 49, within 46 to 52.
        const int32_t columna = 32 + 7 * caso.encima + 3;
        icono->MovimientoRaton(columna, 10, 0, true);
        const int32_t encima = tropas[caso.encima]->DarHandle();
        ASSERT_EQ(icono->DarEnteEncima(), encima) << caso.entradas << " " << caso.encima;
        mundo.DestruirTropa(tropas[caso.muere]);
        icono->Actualizar(0.0f, 0.0f);
        EXPECT_EQ(icono->DarNumEntradas(), caso.entradas - 1);
        EXPECT_EQ(icono->DarEnteEncima(), caso.sigueEncima ? encima : -1)
            << caso.entradas << " " << caso.encima << " " << caso.muere;
        // Clears the survivors so that the next case can place its troops on the same spots. The
        // one that died is skipped, since it has already been destroyed.
        for (CTropa* tropa : tropas) {
            if (tropa != tropas[caso.muere]) mundo.DestruirTropa(tropa);
        }
    }
}

// An entry that stands for neither a troop nor a soldier of one has no column to show.
TEST_F(WidgetsInterfazTest, AnEntryThatIsNoTroopDrawsNoColumn) {
    CTropa* tropa = Tropa(roma, 4, 4);
    CUnidad* soldado = tropa->DarUnidades().DarCabeza()->elemento;
    // An icon without entries gives the number of draw calls for the picture alone, the baseline
    // for the two comparisons below.
    CIconoTropa* vacio = Icono({});
    const size_t soloImagen = Dibujos(vacio, &pantalla.contexto);
    CIconoTropa* conTropa = Icono({tropa});
    EXPECT_GT(Dibujos(conTropa, &pantalla.contexto), soloImagen);
    CIconoTropa* huerfano = Icono({});
    ASSERT_EQ(huerfano->AnyadirEntidad(soldado->DarHandle(), TEntradaIcono::kSoldado), 0);
    // The soldier loses its troop after being added, so the entry exists but leads to no troop
    // whose column could be drawn.
    soldado->PonerTropa(nullptr);
    EXPECT_EQ(Dibujos(huerfano, &pantalla.contexto), soloImagen);
    // Restores the link, so that the soldier belongs to its troop again when the world is taken
    // down.
    soldado->PonerTropa(tropa);
}

TEST_F(WidgetsInterfazTest, TheInfoPanelKeepsOneIconPerTroopTypeInSortOrder) {
    CPantallaInfo* info = PanelInfo();
    ASSERT_NE(info, nullptr);
    TDefUnidad* otro = CDefinicionesTropaPrueba::Unidad("ARQUERO", "INFANTERIA_LIGERA", -1, "CUADRO");
    // A sort value of -1 brings this type to the front, although its troop is added second.
    otro->ordenacionZonaInfo = -1;
    CTropa* a = Tropa(roma, 4, 4);
    CTropa* b = Tropa(roma, 6, 4, "ARQUERO");
    CTropa* c = Tropa(roma, 8, 4);
    EXPECT_EQ(info->AnyadirSeleccion(REF_TROPA, a->DarHandle()), 0);
    EXPECT_EQ(info->AnyadirSeleccion(REF_TROPA, b->DarHandle()), 0);
    // Selecting a soldier adds an entry to the icon of its troop's type, so three selections give
    // two icons, and the second holds a troop and a soldier.
    const int32_t soldado = c->DarUnidades().DarCabeza()->elemento->DarHandle();
    EXPECT_EQ(info->AnyadirSeleccion(REF_SOLDADO, soldado), 0);
    ASSERT_EQ(info->DarIconosSeleccion().DarNumElementos(), 2);
    const CIconoTropa* primero = info->DarIconosSeleccion().DarCabeza()->elemento;
    const CIconoTropa* segundo = info->DarIconosSeleccion().DarCola()->elemento;
    EXPECT_EQ(primero->DarDefinicion(), otro);
    EXPECT_EQ(segundo->DarDefinicion(), tipo);
    ASSERT_EQ(segundo->DarNumEntradas(), 2);
    EXPECT_EQ(segundo->DarTipoEntrada(1), TEntradaIcono::kSoldado);
    // Laid out from the last: the last icon stands at the left.
    info->ColocarIconos();
    EXPECT_EQ(segundo->DarX(), 0);
    // The second icon holds two entries and is wider than a single one, so the next position comes
    // from its real width and not from a fixed step.
    EXPECT_EQ(primero->DarX(), segundo->DarAncho() + CPantallaInfo::kSeparacion);
    EXPECT_EQ(primero->DarY(), CPantallaInfo::kYIconos);
    info->Limpiar();
    EXPECT_EQ(info->DarIconosSeleccion().DarNumElementos(), 0);
    // Clearing also forgets the entity on display; -1 stands for none.
    EXPECT_EQ(info->DarEnteMostrado(), -1);
}

TEST_F(WidgetsInterfazTest, NineTroopTypesInANarrowPanelShowOnlyTwoRows) {
    CPantallaInfo* info = PanelInfo();
    ASSERT_NE(info, nullptr);
    // Room for exactly three icons of one entry, 38 wide each plus the gap, so nine types need
    // three rows.
    info->PonerTamano(3 * (38 + CPantallaInfo::kSeparacion), info->DarAlto());
    for (int32_t i = 0; i < 9; i++) {
        const std::string nombre = "TIPO" + std::to_string(i);
        TDefUnidad* definicion =
            CDefinicionesTropaPrueba::Unidad(nombre.c_str(), "INFANTERIA_LIGERA", -1, "CUADRO");
        definicion->ordenacionZonaInfo = i;
        CTropa* tropa = Tropa(roma, 2.0f + float(i), 4, definicion->tipo);
        ASSERT_EQ(info->AnyadirSeleccion(REF_TROPA, tropa->DarHandle()), 0);
    }
    info->ColocarIconos();
    EXPECT_EQ(info->FilasNecesarias(), 3);
    int32_t visibles = 0, fila = 0;
    // Walks from the tail because the layout also starts with the last icon. Here fila counts
    // icons, and fila / 3 is the row: 0 to 2 in the first, 3 to 5 in the second, 6 to 8 in the
    // third.
    for (auto* n = info->DarIconosSeleccion().DarCola(); n != nullptr; n = n->anterior, fila++) {
        const CIconoTropa* icono = n->elemento;
        EXPECT_EQ(icono->DarY(), CPantallaInfo::kYIconos + CPantallaInfo::kPasoFila * (fila / 3));
        // Icons of the third row still get a position, but they are hidden. FilasNecesarias counts
        // that row all the same, hence 3 rows needed and 6 icons visible.
        if (!icono->TieneFlags(F_HIDDEN)) visibles++;
    }
    EXPECT_EQ(visibles, 6);
}

TEST_F(WidgetsInterfazTest, InfoButtonsStandInARowAndHideWhenTheyDoNotFit) {
    CPantallaInfo* info = PanelInfo();
    ASSERT_NE(info, nullptr);
    info->PonerTamano(100, info->DarAlto());
    // Packs the picture's cell into one number, column in the low 16 bits and row in the high
    // ones: column 2 and row 1, as read back from the button below.
    const int32_t celda = 2 | (1 << 16);
    std::vector<CBotonOrden*> botones;
    for (int32_t i = 0; i < 3; i++) {
        // The middle button is the one created disabled, to show that a disabled button keeps its
        // place in the row.
        botones.push_back(info->AnyadirBotonInfo(28, celda, 4, "PILUM", u"Pilum", i == 1, false,
                                                 false));
        ASSERT_NE(botones.back(), nullptr);
    }
    EXPECT_EQ(botones[1]->DarX(), CPantallaInfo::kPasoBotonInfo);
    EXPECT_EQ(botones[1]->DarY(), CPantallaInfo::kYBotonInfo);
    EXPECT_TRUE(botones[1]->TieneFlags(F_DISABLED));
    EXPECT_EQ(botones[0]->DarTexX(), 2);
    EXPECT_EQ(botones[0]->DarTexY(), 1);
    EXPECT_EQ(botones[0]->DarCodigo(), 28);
    EXPECT_FALSE(botones[1]->TieneFlags(F_HIDDEN));
    // At a width of 100 the third button no longer fits. It is hidden rather than dropped, so the
    // count at the end is still 3.
    EXPECT_TRUE(botones[2]->TieneFlags(F_HIDDEN));
    // A style index outside the table adds nothing.
    EXPECT_EQ(info->AnyadirBotonInfo(28, celda, 12, "PILUM", nullptr, false, false, false), nullptr);
    EXPECT_EQ(info->DarBotonesInfo().DarNumElementos(), 3);
}

// The group buttons of the sample layout: "Grupo" of 0 to 15 starts them, 16 or none does not.
TEST_F(WidgetsInterfazTest, AGroupButtonNeedsAGroupFrom0To15) {
    EXPECT_NE(dynamic_cast<CBotonGrupoSeleccion*>(interfaz.DarPantallaJuego()->BuscarHijo("Grupo 3")),
              nullptr);
    static constexpr int32_t kRect[4] = {0, 0, 20, 24};
    struct TCaso {
        const char* parametros;
        int32_t resultado;
        bool derecho;
    };
    // Besides the numbers just outside the range, a missing parameter, a value that is not a
    // number and a null text must all make Init fail.
    for (const TCaso& caso : {TCaso{"Grupo=0 Text=1", 0, false}, TCaso{"Grupo=15", 0, true},
                              TCaso{"Grupo=16", 1, false}, TCaso{"Grupo=-1", 1, false},
                              TCaso{"Text=1", 1, false}, TCaso{"Grupo=x", 1, false},
                              TCaso{nullptr, 1, false}}) {
        CBotonGrupoSeleccion boton;
        TDescControlGUI desc;
        desc.padre = ventana;
        desc.rect = kRect;
        EXPECT_EQ(boton.Init(desc, ST_NORMAL, caso.parametros), caso.resultado)
            << (caso.parametros ? caso.parametros : "null");
        EXPECT_EQ(boton.Inicializado(), caso.resultado == 0);
        // Of these rows, Grupo=15 is the one expected to listen to the right button. The rows that
        // fail to start must not have the flag set.
        EXPECT_EQ(boton.TieneFlags(F_LISTEN_RBUTTON), caso.derecho);
    }
}

TEST_F(WidgetsInterfazTest, AGroupButtonShowsItsTroopsTypeAndTheMixedIconForSeveral) {
    auto* boton = dynamic_cast<CBotonGrupoSeleccion*>(interfaz.DarPantallaJuego()->BuscarHijo("Grupo 2"));
    ASSERT_NE(boton, nullptr);
    // The button takes its look from the group when it is updated, so an update goes before each
    // check. An empty group gives no icon style and a tint of 0.
    boton->Actualizar(0.0f, 0.0f);
    EXPECT_EQ(boton->DarEstiloIcono(), nullptr);
    EXPECT_EQ(boton->DarTinte(), 0u);
    CDefinicionesTropaPrueba::Unidad("ARQUERO", "INFANTERIA_LIGERA", -1, "CUADRO");
    CTropa* a = Tropa(roma, 4, 4);
    CTropa* b = Tropa(roma, 6, 4, "ARQUERO");
    interfaz.PonerGrupo(2, {a->DarHandle()});
    boton->Actualizar(0.0f, 0.0f);
    EXPECT_NE(boton->DarEstiloIcono(), nullptr);
    EXPECT_EQ(boton->DarCeldaIconoX(), tipo->coordPInfo[0]);
    EXPECT_EQ(boton->DarTinte(), 0xFFFFFFFFu);
    // Two troops of different types cannot share one type's picture, so both cell coordinates
    // switch to the mixed icon.
    interfaz.PonerGrupo(2, {a->DarHandle(), b->DarHandle()});
    boton->Actualizar(0.0f, 0.0f);
    EXPECT_EQ(boton->DarCeldaIconoX(), CBotonGrupoSeleccion::kCeldaMixta);
    EXPECT_EQ(boton->DarCeldaIconoY(), CBotonGrupoSeleccion::kCeldaMixta);
}

class ListaChatTest : public WidgetsInterfazTest {
protected:
    CListaMensajesChat* Lista() const {
        return dynamic_cast<CListaMensajesChat*>(
            interfaz.DarPantallaJuego()->BuscarHijo("ChatMensajes"));
    }
};

TEST_F(ListaChatTest, AChatLineGoesAfter225Ticks) {
    CListaMensajesChat* lista = Lista();
    ASSERT_NE(lista, nullptr);
    lista->AnyadirMensaje(u"hola");
    for (int32_t i = 0; i < 100; i++) lista->Tick(0);
    lista->AnyadirMensaje(u"adios");
    // 100 + 124 = 224 ticks for the first line, one short of its end. The next tick removes it,
    // while the second line has had 125 and needs 100 more.
    for (int32_t i = 0; i < 124; i++) lista->Tick(0);
    ASSERT_EQ(lista->DarNumLineas(), 2);
    lista->Tick(0);
    ASSERT_EQ(lista->DarNumLineas(), 1);
    EXPECT_EQ(std::u16string(lista->DarTextoLinea(0)), u"adios");
    for (int32_t i = 0; i < 100; i++) lista->Tick(0);
    EXPECT_EQ(lista->DarNumLineas(), 0);
    // Lines that have expired on screen stay in the history.
    EXPECT_EQ(lista->DarHistorial().size(), 2u);
}

TEST_F(ListaChatTest, ABurstOfLongLinesKeepsOnlyWhatFitsTheListsHeight) {
    CListaMensajesChat* lista = Lista();
    ASSERT_NE(lista, nullptr);
    // Long text with a final letter that changes with each message, so the test can tell which
    // message a remaining line belongs to.
    const std::u16string largo(200, u'x');
    for (int32_t i = 0; i < 40; i++) {
        lista->AnyadirMensaje((largo + std::u16string(1, char16_t(u'a' + i % 26))).c_str());
    }
    // Whole lines that fit; integer division leaves out a partial one at the edge.
    const int32_t caben = lista->DarAlto() / lista->DarAltoLinea();
    EXPECT_GT(caben, 0);
    EXPECT_LE(lista->DarNumLineas(), caben);
    EXPECT_GE(lista->DarNumLineas(), caben - 1);
    // The newest stays.
    const std::u16string ultima = lista->DarTextoLinea(lista->DarNumLineas() - 1);
    // The last message has i = 39, and 39 % 26 = 13 gives the letter n.
    EXPECT_EQ(ultima.back(), char16_t(u'a' + 39 % 26));
    // Trimming affects the lines on display, while the history keeps all 40 messages.
    EXPECT_EQ(lista->DarHistorial().size(), 40u);
}

}  // namespace

#pragma once
// What the world tells the in-game interface: a troop is new, or an entity is about to go, so its
// selection and markers forget it, or the selection's panels are out of date. The interface
// implements it.
#include <cstdint>

#include "base/Archivo.h"
#include "base/Lista.h"
#include "base/Vector2D.h"

class CCivilizacion;
class CContextoSerializacion;
class CEnte;
class CEstructura;
class CTropa;
class IObjetos3D;
class IPanelTutorial;
class IVigilanciaOrdenes;
struct TDefUnidad;
struct TEntradaSeleccion;

// Interface flags the troop overlays read: the camera scrolls, range rings are hidden, the
// interface is blocked.
enum : uint32_t {
    INTERFAZ_DESPLAZANDO = 0x3,
    INTERFAZ_SIN_ANILLOS = 0x800,
    INTERFAZ_BLOQUEADA = 0x20000,
};

// The mouse on the screen, in pixels.
struct TPuntoRaton {
    int32_t x = 0;
    int32_t y = 0;
};

// An entity a script watch is told about: its id and kind (0 soldier, 1 troop, 2 structure).
struct TEnteVigilado {
    int32_t id = -1;
    int32_t tipo = 1;
};

// Kinds of notice for the local player.
enum : int32_t {
    AVISO_TROPA_ATACADA = 0,
    AVISO_TROPA_ATACA = 1,
    AVISO_LEJOS_DE_RUTA = 2,  // a troop far from its movement's point
    AVISO_PUNTO_MARCADO = 3,  // a point a player marked on the map
    AVISO_ENTRENAMIENTO = 4,
    AVISO_CONSTRUCCION = 5,
    AVISO_HEROE_ATACADO = 6,
    AVISO_ASEDIO = 7,  // a village under siege
};

// A notice for the local player, as its maker fills it: its kind, the ticks the interface lets it
// flash and the ticks it stays, the entity it is about with the entity's kind, the colour (0 for
// the interface's colour of the kind) and its point on the map. A notice starts all zero.
struct TAvisoJuego {
    int32_t tipo = 0;
    int32_t destello = 0;
    int32_t vida = 0;
    int32_t idEnte = 0;
    int32_t valor = 0;
    uint32_t color = 0;
    TVector2D punto;
};

class IInterfazJuego {
public:
    virtual ~IInterfazJuego() = default;

    // A soldier leaves the world; especial tells a special unit (centurion, medic, machine).
    virtual void OlvidarUnidad(int32_t id, bool especial) = 0;
    // A new troop of that entity type; flag is 0 for a troop the world makes.
    virtual void RegistrarEnte(int32_t id, int32_t tipo, int32_t flag) = 0;
    // A new soldier: its marker on the minimap, which the interface owns; null for none.
    virtual void* RegistrarUnidad(int32_t id) = 0;
    // An entity goes: the selection, the groups and its marker (null: none) drop it.
    virtual void OlvidarEnte(int32_t id, void* marcador) = 0;
    // The selection changed under the interface: its order and info panels are built again.
    virtual void RefrescarSeleccion() = 0;
    // The entity joins the selection (seleccionar) or leaves it; an interface without a selection
    // ignores it.
    virtual void SeleccionarEnte(CEnte* /*ente*/, bool /*seleccionar*/) {}
    // The selected entries of the kind (0 soldiers, 1 troops, 2 structures, -1 all) leave the
    // selection.
    virtual void Deseleccionar(int32_t /*tipo*/) {}
    // The camera that follows the familiar troop follows its master's troop instead, when the
    // familiar is one soldier whose master is a soldier with a troop.
    virtual void CederCamaraAlAmo(CTropa* /*familiar*/, bool /*flag*/) {}
    // An entity id is replaced by another (a soldier leaving or joining a troop): a camera that
    // followed the old one follows the new one.
    virtual void SeguirCambioDeId(int32_t /*anterior*/, int32_t /*nuevo*/) {}
    // A notice joins the interface's list; interfaces without notices ignore it.
    virtual void AnyadirAviso(const TAvisoJuego& /*aviso*/) {}

    // --- training structures; an interface without panels or watches ignores them ---
    // The structure's front entry cannot go on with that many soldiers of the type: the owner,
    // when it is a local player's, is told why.
    virtual void AvisarEntrenamientoBloqueado(const CEstructura* /*estructura*/,
                                              const TDefUnidad* /*tipo*/, int32_t /*numero*/) {}
    // The entry at the queue position (0x2000 + index) of the selected structure left.
    virtual void OlvidarPosicionCola(int32_t /*posicion*/) {}
    // Empties the selection group (1-9).
    virtual void VaciarGrupoSeleccion(int32_t /*grupo*/, uint32_t /*flags*/) {}
    // The troop takes the selection group number.
    virtual void AsignarNumeroGrupo(int32_t /*grupo*/, int32_t /*idTropa*/) {}
    // The script watches of the code hear of the entities.
    virtual void NotificarOrden(int32_t /*codigo*/, const TEnteVigilado* /*entes*/,
                                int32_t /*numero*/, const char* /*nombre*/) {}
    // The script's order-watch list; null for an interface without watches.
    virtual IVigilanciaOrdenes* DarVigilanciaOrdenes() { return nullptr; }
    // The tutorial panel and its data; null for an interface without one.
    virtual IPanelTutorial* DarPanelTutorial() { return nullptr; }

    // --- chat, voice cues and the countdown; an interface without them ignores them ---
    // A line of the chat list of that kind (4: a notice) from the sender (empty: none) to the
    // addressee (null or empty: everybody).
    virtual void AnyadirMensajeChat(int32_t /*tipo*/, const char16_t* /*emisor*/,
                                    const char16_t* /*texto*/, const char16_t* /*destinatario*/) {}
    // A line of the chat list as it stands, colour marks included.
    virtual void AnyadirTextoChat(const char16_t* /*texto*/) {}
    // A line a mission script wrote: kind 0 with the chat cue, sender and second text the
    // localized "LTEXT_CHAT_SCRIPT".
    virtual void AnyadirMensajeChatScript(const char16_t* /*texto*/) {}
    // Shows the subtitle (a width or height below 1: the text's own), replacing any other; null
    // removes it.
    virtual void PonerSubtitulo(const char16_t* /*texto*/, int32_t /*ancho*/, int32_t /*alto*/) {}
    // The civilization the interface shows and commands.
    virtual void PonerCivilizacion(CCivilizacion* /*civilizacion*/) {}
    // A unit voice cue by its id.
    virtual void TocarVoz(int32_t /*voz*/) {}
    // The countdown control: shown with the text, or hidden.
    virtual void MostrarTimer(bool /*visible*/, const char16_t* /*texto*/) {}

    // --- the spoken feedback of the local player's orders; an interface without voices ---
    // --- answers no troop and plays nothing ---
    // The selected troop (a soldier entry counts through its troop) nearest to the camera's
    // look-at point; null for none.
    virtual CTropa* DarTropaMasCercanaCamara(const CLista<TEntradaSeleccion*>* /*seleccion*/) {
        return nullptr;
    }
    // The troop's move cue ("IxxM", running "IxxR"), attack cue ("IxxA", with Ctrl "IxxT") and
    // acknowledgement ("IxxG") at the point.
    virtual void VozMover(TVector2D /*punto*/, const CTropa* /*tropa*/, bool /*correr*/) {}
    virtual void VozAtacar(TVector2D /*punto*/, const CTropa* /*tropa*/, bool /*ctrl*/) {}
    virtual void VozOrden(TVector2D /*punto*/, const CTropa* /*tropa*/) {}
    // The refusal "IANO" at the point.
    virtual void VozNo(TVector2D /*punto*/) {}

    // What the troop overlays read each frame; an interface without overlays answers that
    // nothing is pointed at, held, shown or seen.
    virtual TPuntoRaton DarRaton() const { return {}; }
    // The cursor is blocked (the interface's input too).
    virtual bool RatonBloqueado() const { return false; }
    virtual bool ShiftPulsado() const { return false; }
    virtual int32_t DarAnchoPantalla() const { return 0; }
    virtual int32_t DarAltoPantalla() const { return 0; }
    // The screen point lies in the view rectangle (left and top edges inclusive).
    virtual bool EnVista(float /*x*/, float /*y*/) const { return false; }
    virtual uint32_t DarFlagsInterfaz() const { return 0; }
    // The game screen's panel holds the screen point.
    virtual bool PanelContiene(float /*x*/, float /*y*/) const { return false; }
    virtual bool CamaraEnModoJuego() const { return false; }
    // The drawing table of the overlays; null for none.
    virtual IObjetos3D* DarObjetos3D() { return nullptr; }

    // The interface's block of a saved game, after the world: written or read back as the
    // archive goes; 0 or the failing step's code. One without state of its own stores nothing.
    [[nodiscard]] virtual int Serializar(CArchivo* archivo, CContextoSerializacion* /*contexto*/) {
        return SaltarBloqueArchivo(archivo);
    }
};

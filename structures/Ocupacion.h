#pragma once
// The troops a carrier holds: an assault tower (a troop that drives one) or a defence tower (a
// structure). The carried troops stay in the world and their civilization; the occupancy keeps
// their ids and looks each up again on every use. It also keeps the places where single
// soldiers stand on the carrier, the troops the player marked for leaving, and the one troop
// that boards and the one that leaves. Each tick it lets at most one troop start leaving and
// walks the leaving troop out soldier by soldier.
//
// The plain class is what a saved game may hold; the two carriers refine it
// (COcupacionTorreAsalto, the defence tower's own). Saved as a polymorphic member: a presence
// byte, the class code from DarTipo, then Serializar; loads come from CrearOcupacion.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"
#include "base/Vector3.h"

class CArchivo;
class CCivilizacion;
class CContextoSerializacion;
class CEnte;
class CEstructura;
class CMundo;
class CMuralla;
class CTropa;
class CUnidad;

// Class codes of the saved occupancies.
enum : int32_t {
    OCUPACION_TORRE_ASALTO = 0,
    OCUPACION_TORRE_DEFENSA = 1,
    OCUPACION_SIMPLE = 2,
};

// Occupancy flag bits.
// Closed: nobody may board; the occupants must leave (the carrier burns or is badly hurt).
constexpr uint32_t kOcupacionDebeSalir = 0x1;
// Passengers held aboard: the assault tower clears it when it lets its passengers out to defend
// itself and when its fight ends.
constexpr uint32_t kOcupacionPasajerosRetenidos = 0x2;
// Some marked troop waits to leave.
constexpr uint32_t kOcupacionSalidaPendiente = 0x4;
// Once a troop started leaving the request stays, so that the next marked troop follows.
constexpr uint32_t kOcupacionSalirTodas = 0x8;
// The assault tower's bridge is down, or closing after having been down.
constexpr uint32_t kOcupacionPuenteAbierto = 0x10;
constexpr uint32_t kOcupacionPuenteCerrando = 0x20;

// A troop's flag bit: it stands outside every carrier (every new troop has it).
constexpr uint32_t kTropaFueraContenedor = 0x4;

// Soldier flag bits a carrier sets. The soldier's word already gives 0x4, 0x1000 and 0x10000
// meanings of its own (death played out, hidden from the local player, no corpse), so the
// carrier's marks take bits that word leaves free.
// Of the boarding or leaving troop: the soldier is not inside yet.
constexpr uint32_t kUnidadSinEntrar = 0x400;
// Hidden inside the carrier.
constexpr uint32_t kUnidadDentroContenedor = 0x800;
// Stands on one of the carrier's places.
constexpr uint32_t kUnidadEnPlaza = 0x8000;

// One carried troop.
struct TTropaOcupante {
    int32_t idTropa = -1;
    // It stood in a tortoise formation when it boarded.
    uint8_t tortuga = 0;
    // Put in by MeterTropa (1), or pulled in from a wall by the assault tower (0).
    uint8_t directa = 1;
    // Assault tower: the tower's tick count when this troop became the last one aboard.
    int32_t marca = 0;
    // Assault tower: where on the wall the troop was taken from; (0, 0) none.
    TVector2D puntoRetorno;
    // Everybody was ordered out with the attack option.
    uint8_t evacuacion = 0;
    // The brain's offensive attitude when the troop boarded.
    uint8_t ofensiva = 0;
};

class COcupacion {
public:
    COcupacion() = default;
    COcupacion(const COcupacion&) = delete;
    COcupacion& operator=(const COcupacion&) = delete;
    virtual ~COcupacion();

    // --- the carrier kinds' operations ---
    // One tick: lets a marked troop start leaving and walks the leaving one out.
    virtual void Actualizar();
    // The troop is carried from now on (the boarding action made sure of PuedeEntrar); unless a
    // troop is stepping out, the boarding ends and the next update takes its soldiers inside.
    virtual void MeterTropa(CTropa* tropa, bool tortuga);
    // The carried troop is released; its tortoise byte goes to *tortuga. An id that is not
    // carried changes nothing (orders from the network reach here).
    virtual void SacarTropa(int32_t idTropa, bool* tortuga);
    virtual bool EstaVacia() const { return true; }
    virtual int32_t DarTipo() const { return OCUPACION_SIMPLE; }
    // The marked troops ask to leave; with todas each follows the one before.
    virtual void SacarMarcadas(bool todas);
    // A troop carrier holds its driver still (or lets it go) while a troop steps out.
    virtual void RetenerContenedor(bool retener);
    // The take-out order: the marked troops, else everybody.
    virtual void SacarTropas(bool todas);
    virtual void CambiarEstiloSalida() {}
    virtual void AccionarPuente() {}
    // Whether the troop may board: an owner, not closed, its load category within capacity.
    virtual bool PuedeEntrar(const CTropa* tropa) const;
    virtual bool EstaLlena() const { return true; }
    virtual void DarPuntoEmbarque(TVector3* punto) const { DarPuntoEntrada(punto); }
    virtual void DarPuntoEmbarque2D(TVector2D* punto) const;
    // The owner's position moved by the entry offset along its heading.
    virtual void DarPuntoEntrada(TVector3* punto) const;
    // The troop becomes the leaving one; *ok tells whether its exit point was found.
    virtual void PrepararSalida(CTropa* tropa, TVector3* punto, bool* ok);
    // Whether the troop is re-formed at the exit point before its soldiers step out.
    virtual bool RecolocarAlSalir(CTropa* /*tropa*/) { return true; }
    virtual bool CalcularPuntoSalida(TVector3* /*punto*/) { return false; }
    // Troops leave upwards, onto a wall.
    virtual bool SaleArriba() const { return false; }
    virtual bool EsMovil() const { return false; }
    virtual bool EsFija() const { return false; }
    virtual void PonerDuenyo(int32_t /*idCivilizacion*/) {}
    // The orders panel's exit style name; null when the carrier has none.
    virtual const char* DarEstiloSalida() const { return nullptr; }
    virtual void SoltarMuralla() {}
    virtual void SeguirContenedor() {}
    // One step of a leaving soldier; *todas turns false while it is not out.
    virtual void PasoSalidaUnidad(CUnidad* /*unidad*/, bool* /*todas*/) {}
    // The troop stops at the carrier unless it is the leaving one still stepping out.
    virtual bool PararEnContenedor(CTropa* tropa);
    [[nodiscard]] virtual int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
    virtual void PonerPuenteAbierto(bool abierto);
    virtual bool PuenteAbierto() const { return false; }
    virtual CMuralla* DarMurallaDestino() const { return nullptr; }
    virtual CTropa* ElegirOcupante() { return nullptr; }
    virtual void ListarOcupantes(CLista<CTropa*>* /*lista*/) {}
    // One of its troops stopped attacking: its soldiers go back to their places on the carrier.
    virtual void RecolocarTropa(CTropa* /*tropa*/) {}
    virtual bool HayPlazaOcupada() const { return false; }
    // Every place is emptied, the soldiers to be placed again.
    virtual void VaciarPlazas() {}
    // A carried troop lost a soldier; a troop with none left is dropped.
    virtual void TropaEliminada(CUnidad* unidad, CTropa* tropa);
    // Whether the entry's troop is to start leaving now.
    virtual bool DebeSalir(const TTropaOcupante& ocupante) const;

    // --- life ---
    // Of the assault tower troop, with its entry offset. 0.
    int InitTropa(CTropa* duenya, const float desplazamiento[3]);
    // Of the defence tower, with its definition's places and entry point. 0.
    int InitEstructura(CEstructura* duenya);
    // Both lists emptied; places allocated (all free) when the count is positive. 0, or 1 when
    // out of memory.
    int Reiniciar(int32_t numPlazas);
    // Frees the entries, the marks and the places.
    void End();

    // --- read-outs ---
    bool EstaInicializada() const { return inicializada != 0; }
    int32_t DarNumeroTropas() const { return ocupantes.DarNumElementos(); }
    // The owner troop's id, else the owner structure's, else -1.
    int32_t DarIdContenedor() const;
    // The owner is hostile to the civilization: a structure by its own test, a troop when its
    // civilization is not allied with it.
    bool EsEnemigaDe(const CCivilizacion* civilizacion) const;
    CMundo* DarMundo() const;
    TVector3 DarPosicionContenedor() const;
    TVector2D DarPosicionContenedor2D() const;
    float DarOrientacionContenedor() const;
    // The passengers' floor height.
    float DarAlturaPiso() const;
    const char* DarNombreTipoContenedor() const;
    int32_t DarVidaContenedor() const;
    bool EstaSeleccionado() const;
    bool ContieneTropa(const CTropa* tropa) const;
    TTropaOcupante* BuscarOcupante(int32_t idTropa) const;
    bool EstaMarcada(int32_t idTropa) const;
    bool HayPlazaLibre() const;
    // The troop fights at range and stands on the places rather than leaving upwards.
    bool OcupaPlazas(const CTropa* tropa) const;
    // Nobody boards or leaves, and troops aboard do not leave upwards.
    bool PuedeEmpezarEmbarque() const;
    const CLista<TTropaOcupante*>& DarOcupantes() const { return ocupantes; }
    // Binds the iterator to the carried troops in boarding order, counting the walk.
    void IniciarIteracion(CIteradorLista<TTropaOcupante*>* iterador) {
        (void)iterador->Init(&ocupantes);
    }
    const CLista<int32_t>& DarMarcadas() const { return marcadas; }
    CTropa* DarDuenyaTropa() const { return duenyaTropa; }
    CEstructura* DarDuenyaEstructura() const { return duenyaEstructura; }
    int32_t DarIdSaliendo() const { return idSaliendo; }
    int32_t DarIdEmbarcando() const { return idEmbarcando; }
    // The boarding action names the troop that boards now (-1 none).
    void PonerIdEmbarcando(int32_t id) { idEmbarcando = id; }
    uint32_t DarFlags() const { return flags; }
    void PonerFlags(uint32_t nuevos) { flags = nuevos; }
    int32_t DarMascaraOrdenes() const { return mascaraOrdenes; }
    int32_t DarNumPlazas() const { return numPlazas; }
    // The soldier on place i, -1 free or out of range.
    int32_t DarPlaza(int32_t i) const { return i >= 0 && i < numPlazas ? plazas[i] : -1; }

    // --- marking, from the carriers' orders ---
    // A click on the carried troop: it alone is marked (a second click unmarks it); with anyadir
    // its mark toggles.
    void SeleccionarMarcada(int32_t idTropa, bool anyadir);
    // Every carried troop of the same type name (any case) is marked too; without anyadir the
    // marks start empty.
    void SeleccionarGrupoMarcado(int32_t idTropa, bool anyadir);
    // Everybody out, one after another; with evacuar each is sent against the carrier's target.
    void SacarTodas(bool evacuar);
    // Every carried troop but the boarding and the leaving one is marked.
    void MarcarTodasMenosActivas();

    // --- the carrier's fate ---
    // The carrier is destroyed: every soldier inside dies and no troop stays bound to it.
    void MatarOcupantes();
    // The troops inside answer a troop that attacks the carrier.
    void AvisarAtacante(int32_t idAtacante);
    // The brain of each troop with a soldier on a place, and an attack behaviour, is handed the
    // notice once for each such place.
    void PropagarAtaque(int32_t valor) const;
    // What a carried troop reports as its position.
    void DarPosicionOcupante(const CEnte* quienPregunta, TVector2D* punto, int* idNodo) const;
    // Exit-point tests: outside the map, on a wall, or inside a friendly free troop.
    bool PuntoBloqueado(const TVector3& punto) const;
    // A free point beside the carrier that the leaving troop can reach; *punto kept when none.
    void BuscarPuntoLibreAlrededor(TVector3* punto) const;
    // A troop carrier's place that holds the soldier is freed.
    void LiberarPlaza(int32_t idUnidad);

protected:
    // The entity of that id when it is a troop; null otherwise.
    CTropa* BuscarTropa(int32_t id) const;
    CUnidad* BuscarUnidad(int32_t id) const;
    void QuitarMarca(int32_t idTropa);
    void RefrescarPaneles() const;
    // The leaving troop steps out; released when every soldier is out.
    void AvanzarSalida(CTropa* tropa);
    // The first marked troop that is to leave starts; the troop leaving now, else null.
    CTropa* ProcesarSalidas();
    // The troop that starts leaving faces away from the carrier at the exit point.
    void ColocarEnSalida(CTropa* tropa, const TVector3& punto) const;
    // Steps of SacarTropa.
    void AtacarObjetivoContenedor(CTropa* tropa) const;
    void LiberarUnidadesDe(CTropa* tropa) const;
    void QuitarOcupante(CLista<TTropaOcupante*>::TNodo* nodo);
    CLista<TTropaOcupante*>::TNodo* BuscarNodo(int32_t idTropa) const;
    // The soldier counts as inside the carrier.
    bool UnidadDentro(const CTropa* tropa, const CUnidad* unidad) const;
    // A hidden soldier shows itself once at the boarding point and walks there until it is; true
    // while it is still on its way out (the exit is then not complete).
    static bool SacarDelInterior(CUnidad* unidad, const TVector2D& embarque, bool enEmbarque,
                                 bool* todas);

    uint8_t inicializada = 0;
    CLista<TTropaOcupante*> ocupantes;
    CLista<int32_t> marcadas;
    CTropa* duenyaTropa = nullptr;
    CEstructura* duenyaEstructura = nullptr;
    int32_t idSaliendo = -1;
    int32_t idEmbarcando = -1;
    TVector3 desplazamientoEntrada;
    int32_t mascaraOrdenes = 0;
    uint32_t flags = 0;
    int32_t numPlazas = 0;
    int32_t* plazas = nullptr;

private:
    int SerializarPlazas(CArchivo* archivo);
    int SerializarOcupantes(CArchivo* archivo);
    int SerializarMarcadas(CArchivo* archivo);
    void LiberarOcupantes();
};

// A new, empty occupancy of the class code (0 assault tower, 1 defence tower, 2 plain); null for
// any other code or when out of memory.
COcupacion* CrearOcupacion(int32_t tipo);

#pragma once
// An escort: a computer player's troop (the escorted troop, typically a slow one on a mission
// route) guarded by eight of the side's free troops on four sides and two rings. While the
// escorted troop marches the guard keeps its places; when enemies come near the escort stops and
// turns its guards to face the first threat; when the threats are gone it takes the route again
// and lays the guard out anew. A lost escorted troop ends it for good.
#include <cstdint>
#include <vector>

#include "ai/groups/ColocacionEscolta.h"
#include "ai/groups/GrupoEscolta.h"
#include "ai/groups/ListaAmenazas.h"
#include "ai/groups/SeguidorEscolta.h"
#include "base/Lista.h"

class CArchivo;
class CBusquedaCamino;
class CCerebroIA;
class CCerebroTropa;
class CContextoSerializacion;
class CMundo;
class CTropa;
class IRenderContext;

enum : int32_t {
    ST_ESCOLTA_UNDEFINED = 0,
    ST_ESCOLTA_DESTRUIDO = 1,
    ST_ESCOLTA_CUSTODIANDO = 2,
    ST_ESCOLTA_DEFENDIENDO_DE_LEJOS = 3,
    // Named only: nothing enters it.
    ST_ESCOLTA_DEFENDIENDO_DE_CERCA = 4,
};

// Type numbers of the escort family.
constexpr int32_t kTipoEscolta = 1;
constexpr int32_t kTipoEscoltaSinIniciar = 8;
class CEscoltaBase {
public:
    CEscoltaBase() = default;
    virtual ~CEscoltaBase() { CEscoltaBase::End(); }
    CEscoltaBase(const CEscoltaBase&) = delete;
    CEscoltaBase& operator=(const CEscoltaBase&) = delete;

    // Ends and resets, then makes the threat array and binds the follower; active. 1 without a
    // world.
    [[nodiscard]] virtual int Init(CMundo* nuevoMundo);
    // Releases the threats and ends the guard, placement and follower; only while active.
    virtual void End();
    virtual void Actualizar() {}
    virtual void BuscarAmenazas() = 0;
    int32_t GetTipo() const { return tipo; }
    void SetTipo(int32_t nuevo) { tipo = nuevo; }
    // Appends the escort's troops; the list's count.
    virtual int32_t DarTropas(CLista<int32_t>* /*lista*/) { return 0; }
    // Recruits and places the guard with the brain's troop manager. 0 on success.
    [[nodiscard]] virtual int PonerCerebro(CCerebroIA* cerebro) = 0;
    [[nodiscard]] virtual int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
    virtual void DibujarDebug(IRenderContext* /*contexto*/) {}
    virtual const char* DarNombreEstado() const = 0;

    void PonerIdEscoltado(int32_t id) { idEscoltado = id; }
    int32_t DarIdEscoltado() const { return idEscoltado; }
    int32_t DarEstado() const { return estado; }
    bool EstaActiva() const { return activo; }
    // The live threats, in list order.
    int32_t DarNumAmenazas() const { return amenazas.DarNumVivas(); }
    const TAmenaza& DarAmenaza(int32_t i) const { return *amenazas.DarAmenaza(i); }
    const CGrupoEscolta& DarGrupo() const { return grupo; }
    const CColocacionEscolta& DarColocacion() const { return colocacion; }
    const CSeguidorEscolta& DarSeguidor() const { return seguidor; }

    // The threat list: an enemy joins at the end of the live entries with the countdown; a
    // removed one is replaced by the last live entry.
    void AnyadirAmenaza(int32_t idTropa, int32_t cuenta) { amenazas.Anyadir(idTropa, cuenta); }
    void QuitarAmenaza(int32_t idTropa) { amenazas.Quitar(idTropa); }
    bool EsAmenaza(int32_t idTropa) const { return amenazas.Contiene(idTropa); }

protected:
    TAmenaza* DarAmenazaViva(int32_t i) { return amenazas.DarAmenaza(i); }

    bool activo = false;
    int32_t tipo = kTipoEscoltaSinIniciar;
    int32_t estado = ST_ESCOLTA_UNDEFINED;
    int32_t idEscoltado = -1;
    CMundo* mundo = nullptr;
    CListaAmenazas amenazas;
    CGrupoEscolta grupo;
    CColocacionEscolta colocacion;
    CSeguidorEscolta seguidor;
};

class CEscolta : public CEscoltaBase {
public:
    ~CEscolta() override { CEscolta::End(); }

    // Resets the pursuit countdown and runs the base; guarding, type 1.
    [[nodiscard]] int Init(CMundo* nuevoMundo) override;
    // One AI tick: the guard refreshed (and laid out again or released after a loss), the
    // follower's step, the threat search, then the state's decision.
    void Actualizar() override;
    void BuscarAmenazas() override;
    // Every guard's troop, then the escorted troop.
    int32_t DarTropas(CLista<int32_t>* lista) override;
    // The guard group, its recruits and the placement. 1 while inactive, without a brain or
    // without a live escorted troop; else the recruiting's or placement's result.
    [[nodiscard]] int PonerCerebro(CCerebroIA* cerebro) override;
    // The base's fields, the threats each in a block, the group, placement and follower, then the
    // pursuit countdown. A load fails (1) for counts beyond the bytes left or a guard the group
    // lacks.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // A circle around each live threat.
    void DibujarDebug(IRenderContext* contexto) override;
    const char* DarNombreEstado() const override;

    int32_t DarCuentaPersecucion() const { return cuentaPersecucion; }

private:
    void ReaccionarCambio();
    void Decidir();
    void DecidirCustodia();
    // Sends the halted escorted troop on to the route node it entered by when its march would
    // start by turning about there; true when it was sent.
    bool LlevarAlArranque(CTropa* escoltado, const CCerebroTropa& cerebro);
    void DecidirDefensa();
    void FormarArqueros();
    void SoltarGuardias();
    void Desplegar(const TVector2D& centro, float rumbo);
    void Defender();
    void Mantener();
    [[nodiscard]] int VolverACustodiar();
    void Purgar(float radio2);
    void AnyadirEnemigosContacto();
    void AnyadirEnemigosVision();
    void Perseguir();
    // The live troop of the id; null otherwise.
    CTropa* Tropa(int32_t id) const;

    int32_t cuentaPersecucion = 0;
};

// The escort of that type number (only kTipoEscolta makes one); null for any other.
CEscoltaBase* CrearEscolta(int32_t tipo);

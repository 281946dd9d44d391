#pragma once
// A convoy cart: a cart troop of a computer player led along a mission route, a guard ahead of
// it and one behind it (its column), the enemies that threaten it and the follower that keeps
// the guard in place. When enemies come near the column stops and faces the first; when they
// are gone the cart takes its route again and the guard forms anew. A lost cart ends it.
#include <cstdint>

#include "ai/groups/ColumnaConvoy.h"
#include "ai/groups/ListaAmenazas.h"
#include "ai/groups/SeguidorConvoy.h"
#include "base/Lista.h"

class CArchivo;
class CBusquedaCamino;
class CCerebroIA;
class CContextoSerializacion;
class CMundo;
class CRuta;
class CTropa;

enum : int32_t {
    ST_CONVOY_UNDEFINED = 0,
    ST_CONVOY_COLOCACION = 1,
    ST_CONVOY_PARADO = 2,
    ST_CONVOY_DESTRUIDO = 3,
    ST_CONVOY_CUSTODIANDO = 4,
    ST_CONVOY_DEFENDIENDO = 5,
};

// The polyline of the cart's route ahead that tells which cart is behind which.
constexpr float kTramoOrdenConvoy = 12.0f;

class CConvoy {
public:
    CConvoy() = default;
    ~CConvoy() { End(); }
    CConvoy(const CConvoy&) = delete;
    CConvoy& operator=(const CConvoy&) = delete;

    // Ends and resets, then takes the cart, its guards (at most two ids; -1 and lost troops are
    // skipped) and its route. 1 without a world, a cart, an initialised list or a route, for more
    // than two ids, or when the column or the follower cannot start.
    [[nodiscard]] int Init(CMundo* nuevoMundo, CCerebroIA* nuevoCerebro, int32_t idCarro,
                           const CLista<int32_t>* guardias, CRuta* nuevaRuta);
    // The cart and its guards are let go; only while active.
    void End();
    // The cart takes its route, halted until the guard stands in place. False when the cart is
    // lost or the route cannot be taken.
    bool IniciarRuta();
    // The cart starts on its route again, first to the route point when the front guard faces
    // more than 3 degrees away from it; the guard then forms without detours.
    void Arrancar();
    void Parar();
    void Reanudar();
    // The cart stops after the distance from where it stands, when forced or beyond its limit.
    void LimitarRecorrido(float distancia, bool forzar);
    bool EstaColocado() const { return seguidor.EstaColocada(); }
    int32_t DarIdRetaguardia() const { return columna.DarIdRetaguardia(); }
    float DarLongitudVanguardia() { return columna.DarLongitudVanguardia(); }
    float DarRadioCarro() { return columna.DarRadioCarro(); }
    // One AI tick: the column refreshed (and formed again or lost), the follower's step, the
    // threats, then the state's decision.
    void Actualizar();
    void Notificar(int32_t /*valor*/) {}
    // State, cart, route, pursuit countdown, direct-start flag, the threats each in a block, the
    // column and the follower. A load fails (1) for counts beyond the bytes left or an unknown
    // route.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    bool EstaActivo() const { return activo; }
    int32_t DarEstado() const { return estado; }
    const char* DarNombreEstado() const;
    int32_t DarIdCarro() const { return idCarro; }
    CRuta* DarRuta() const { return ruta; }
    int32_t DarCuentaPersecucion() const { return cuentaPersecucion; }
    bool DarArranqueDirecto() const { return arranqueDirecto; }
    const CListaAmenazas& DarAmenazas() const { return amenazas; }
    const CColumnaConvoy& DarColumna() const { return columna; }
    const CSeguidorConvoy& DarSeguidor() const { return seguidor; }

private:
    void Reiniciar();
    CTropa* DarCarro() const { return columna.DarCarro(); }
    void ReaccionarCambio();
    void FormarArqueros(int32_t actitud);
    void Recolocar();
    void Decidir();
    void DecidirDefensa();
    bool DebeRecolocar(const CTropa& carro) const;
    void Defender();
    void EncararAmenaza();
    [[nodiscard]] int Volver();
    void BuscarAmenazas();
    void Purgar(const CTropa& carro);
    void AnyadirEnemigosGuardias();
    void AnyadirEnemigosVision(const CTropa& carro);
    void Perseguir(const CTropa& carro);
    bool EsArquero(const CTropa* tropa) const;
    // Starts the cart's brain on its route; its answer.
    int SeguirRuta(float distancia, TVector2D* punto, float* angulo, uint8_t* lejos);

    bool activo = false;
    CMundo* mundo = nullptr;
    CCerebroIA* cerebro = nullptr;
    int32_t estado = ST_CONVOY_UNDEFINED;
    int32_t idCarro = -1;
    CRuta* ruta = nullptr;
    int32_t cuentaPersecucion = 0;
    bool arranqueDirecto = false;
    CListaAmenazas amenazas;
    CColumnaConvoy columna;
    CSeguidorConvoy seguidor;
};

// Whether cart B (detras) stands behind cart A (delante) on B's route ahead: A's rear point
// projects on a later segment, or further along the same one, than B's front point.
bool EstaDetras(const CConvoy* delante, const CConvoy* detras, CMundo* mundo);

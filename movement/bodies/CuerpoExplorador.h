#pragma once
// The body of the explorer and the medic: they walk without running, lie down to hide together
// with the familiar they carry, and pray.
#include "movement/bodies/CuerpoUnidad.h"

constexpr int32_t kCuerpoExplorador = 22;

class CCuerpoExplorador : public CCuerpoUnidad {
public:
    CCuerpoExplorador() : CCuerpoUnidad(kCuerpoExplorador) {}

    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override {
        return SerializarEnBloque(archivo, contexto);
    }
    bool ComprobarFinAnimacion() override;
    bool ComprobarFinEspera() override;
    // Idle and walk drop a pending gesture (unless a variant plays).
    void PonerReposo() override;
    void PonerAndar() override;
    void Ocultarse() override { PedirGesto(ESTADO_CUERPO_OCULTARSE); }
    void Descubrirse() override { PedirGesto(ESTADO_CUERPO_DESCUBRIRSE); }
    void Rezar() override { PedirSinBloqueo(ESTADO_CUERPO_REZAR); }
    void MorirCayendo() override { MorirAlCaer(); }
    void Morir() override { MorirDePie(); }

private:
    // The familiar's body lies down or rises with the explorer's.
    void TumbarFamiliar(bool atras) const;
    void QuitarBucleSiPendiente();
};

#pragma once
// The light infantry's body, which also crews the siege machines: it pushes its machine by its
// machine position, loads and fires it, takes up, carries, puts down and places ladders, builds,
// throws, draws its weapon, hides, prays and can be stunned. While a crew gesture locks it, it
// refuses every request but death.
#include "movement/bodies/CuerpoUnidad.h"

constexpr int32_t kCuerpoInfanteriaLigera = 19;

class CCuerpoInfanteriaLigera : public CCuerpoUnidad {
public:
    CCuerpoInfanteriaLigera() : CCuerpoUnidad(kCuerpoInfanteriaLigera) {}

    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override {
        return SerializarEnBloque(archivo, contexto);
    }
    bool ComprobarFinAnimacion() override;
    bool ComprobarFinEspera() override;
    void PonerReposo() override;
    void PonerAndar() override;
    void Ocultarse() override { PedirSinBloqueo(ESTADO_CUERPO_OCULTARSE); }
    void Descubrirse() override { PedirSinBloqueo(ESTADO_CUERPO_DESCUBRIRSE); }
    // A running troop's soldier draws at once, without a gesture.
    void Desenfundar() override;
    void Enfundar() override;
    void Golpear() override { PedirSinBloqueo(ESTADO_CUERPO_ATACAR); }
    void Disparar() override;
    void Cargar() override { PedirSinBloqueo(ESTADO_CUERPO_CARGAR); }
    void Rezar() override { PedirSinBloqueo(ESTADO_CUERPO_REZAR); }
    // Crew work: the soldier at the machine position of the work does it, the others answer at
    // once.
    void CargarMaquina() override;
    void CargarMunicionMaquina() override;
    void DispararMaquina() override;
    void CogerEscala() override;
    void SoltarEscala() override;
    void ColocarEscala() override;
    void Construir() override;
    void ConstruirVariado() override;
    // A stunned soldier keeps a pending gesture for when it comes round.
    void Aturdir() override;
    void MorirCayendo() override { MorirAlCaer(); }
    void Morir() override { MorirDePie(); }

private:
    // The gestures by machine position; index -1 where the position has none.
    TGesto EscalaEnMano(bool soltar) const;
    TGesto Empuje(bool deprisa) const;
    // The walk once the climbing walk does not apply.
    TGesto Marcha() const;
    // The soldier at the position does the work, locked, and answers at its end.
    bool TrabajarEn(int32_t posicion, int32_t animacion);
    // An answer at once; standing by the machine pushing, unless the soldier loads or shoots.
    void ResponderDotacion(bool empujando);
    // An immediate gesture, refused while locked.
    void Gesto(int32_t nuevo, const TGesto& gesto);
    bool TerminarGesto();
};

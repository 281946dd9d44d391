// El vado del norte: un mapa de escaramuza para cuatro jugadores sobre el escenario de muestra.
// Los jugadores salen lejos unos de otros, en ambas orillas; la guarnicion de la aldea la guardan
// los neutrales hasta que un bando la toma; el rio baja de norte a sur y se cruza por el vado
// (filas 30 a 33) y por el puente del norte. El barracon no es de nadie.
{
	*NOMBRE_MISION LTEXT_MAPA_ESCARAMUZA
	*MAX_PLAYERS 4
	*DESCRIPCION LTEXT_DESC_MAPA_ESCARAMUZA

	*ESCENARIO
	{
		*VISUAL "Mapas\Romanos01\Romanos01.ter"
		*MINIMAPA "Mapas\Romanos01\Romanos01_minimapa.tga"
		*MALLA 64 64
		*LOGICO "Mapas\Romanos01\Romanos01.log"
		*OBJETOS "Mapas\Romanos01\Romanos01.mob"
		*AGUA "Mapas\Romanos01\Romanos01.rio"
		*OLAS "Mapas\Romanos01\Romanos01.ola"
		*NIEBLA "Mapas\Romanos01\Romanos01.nie"
		*PRADERAS "Mapas\Romanos01\Romanos01.PRA"
		*MURALLAS "Mapas\Romanos01\Romanos01.mur"
		*ESQUIVABLES "Mapas\Romanos01\Romanos01.esq"
		*CONFIG_TERRENO TEMPLADO
		*ACTITUD_CPU "Misiones\Escaramuza.act"
	}

	*MUSICA { *TIPO "MROM" }
	*MUSICA_BATALLA { *TIPO "MBAT" }

	// Los neutrales no juegan: solo guardan la guarnicion de la aldea hasta que un bando la
	// toma.
	*CIVILIZACION
	{
		*NOMBRE "Neutral"
		*NEUTRAL
		*COLOR 7
	}

	// Las cuatro salidas, en llano que sus tropas pisan y tan dentro del mapa que la primera vista
	// de cada una muestra su ejercito y el campo de alrededor, sin el negro de mas alla del borde:
	// la del puente del norte y la del este, que toma una partida de dos (las de mas suma de
	// distancias a las demas) y que no se ven; y dos al sur, una en cada orilla, que en ese campo
	// solo caben a unas 17 casillas una de otra, fuera del alcance con que una tropa ataca sola.
	*POS_INICIAL 31 40
	*POS_INICIAL 54 29
	*POS_INICIAL 21 14
	*POS_INICIAL 41 9

	*ESTRUCTURA
	{
		*DEFINICION PUEBLO_GALO
		*VISUAL PUEBLO_GALO1
		*NOMBRE "Aldea"
		*POSICION 37.5 0 22.5
		*ORIENTACION 0.0
		*HABITANTES 200
		*PUNTO_SALIDA 0.0 0.0 -4.0
		*PUNTO_ANEXO 0.0 0.0 -6.5
	}
	// La guarnicion de la aldea ya esta en pie: la aldea entrena para quien la tenga.
	*ESTRUCTURA
	{
		*DEFINICION GUARNICION
		*NOMBRE "GuarnicionAldea"
		*CIVILIZACION_ESTR "Neutral"
		*PUEBLO_GUARNICION "Aldea"
		*POSICION 37.5 0 16.5
	}
	*ESTRUCTURA
	{
		*DEFINICION BARRACON
		*NOMBRE "Barracon"
		*POSICION 51.5 0 39.5
		*GENERADOR BARRACON
		*HABITANTES 60
		*MAX_HABITANTES 100
		*VEL_REGENERACION 4
	}
	*ESTRUCTURA
	{
		*DEFINICION PUENTE_MADERA
		*NOMBRE "PuenteNorte"
		*POSICION 26.5 0 44.5
	}
}

// Tipos de campo de uma consulta, como a camada de dados os apresenta.
#pragma once

/// Tipo de um campo ou parâmetro. Inteiro cobre SMALLINT e INTEGER; InteiroGrande, BIGINT;
/// Decimal, NUMERIC/DECIMAL com casas (guardado como Currency até quatro casas);
/// Memo, BLOB de texto; Binario, BLOB binário e CHAR/VARCHAR de octetos.
enum class TTipoCampo
{
    Desconhecido,
    Texto,
    Inteiro,
    InteiroGrande,
    Decimal,
    Flutuante,
    Data,
    Hora,
    DataHora,
    Logico,
    Memo,
    Binario
};
